// Every key and menu of the window, as the F1 list shows them, grouped by where they act.
#pragma once

namespace vekkura::texts {

struct KeyRow {
    const char* keys;  // empty: a group's heading in `what`
    const char* what;
};

inline constexpr KeyRow kKeyRows[] = {
    {"", "どこでも"},
    {"F1", "このキーの一覧"},
    {"Ctrl+S", "上書き保存（名前がまだなければ保存と同じく名前を聞く）"},
    {"Ctrl+P", "印刷…（用紙 A4 か B5、見つけた文字を入れるか）"},
    {"Ctrl+I", "画像から盤面を読む"},
    {"Ctrl++ / Ctrl+− / Ctrl+0", "盤面の拡大・縮小・100 %（50〜400 %）"},
    {"Ctrl+ホイール", "盤面の拡大・縮小"},
    {"", "数字の入力（入力の盤面）"},
    {"0〜9", "マスの数字（空のマスは黒マス）"},
    {"Enter", "下のマスへ（列の終わりで次の列へ）"},
    {"矢印キー", "マスを動く"},
    {"", "解答（解答の盤面と文字の表）"},
    {"クリック・矢印キー", "マスの数字を選ぶ"},
    {"文字の表をクリック", "選んだ数字にその文字を入れる"},
    {"Shift+文字の表をクリック", "選んだ数字にその文字を鉛筆で仮に入れる"},
    {"文字の表をダブルクリック", "自分の文字を入力する（入力終了で戻る）"},
    {"Ctrl+Z", "元に戻す"},
    {"Ctrl+Y / Ctrl+Shift+Z", "やり直し"},
    {"F2", "候補（ヒント、解く、答えの言葉）"},
    {"", "右クリックのメニュー"},
    {"解答の盤面", "元に戻す、やり直し、候補、鉛筆の確定・消去、答えのマス A, B, C…、語にならない列に印"},
    {"文字の表", "元に戻す、やり直し、鉛筆で入れる、鉛筆の確定・消去"},
    {"入力の盤面", "画像から盤面を読む"},
};

}  // namespace vekkura::texts

// The window's own texts, in one place (UTF-8 here; the puzzle's texts are CP932 elsewhere).
#pragma once

namespace vekkura::texts {

inline constexpr const char* kCaption = "ヴェックラ";
inline constexpr const char* kCaptionWithFile = "ヴェックラ - ";
inline constexpr const char* kWarningCaption = "警告";
inline constexpr const char* kBadNumbers = "入力した数字にエラーがあります";
inline constexpr const char* kSaveBeforeClose = "終了前にファイルを保存しますか？";
inline constexpr const char* kSaveBeforeLoad = "読み込む前に、今のファイルを保存しますか？";
inline constexpr const char* kSaveDialogTitle = "ファイルの保存";
inline constexpr const char* kOpenDialogTitle = "ファイルの読み込み";
inline constexpr const char* kFilterName = "ナンクロ";
inline constexpr const char* kFilterPattern = "*.VKR";
inline constexpr const char* kDefaultSuffix = "VKR";
inline constexpr const char* kReportEnd = "。";
// What the error report says of errors that are not the program's own.
inline constexpr const char* kOutOfMemory = "メモリが足りません";
inline constexpr const char* kUnexpectedError = "予期しないエラーです（%1）";

// The solving aids.
inline constexpr const char* kUndo = "元に戻す";
inline constexpr const char* kRedo = "やり直し";
inline constexpr const char* kCandidatesMenu = "候補...";
inline constexpr const char* kCandidatesTitle = "候補";
inline constexpr const char* kAcross = "横";
inline constexpr const char* kDown = "縦";
inline constexpr const char* kNoRun = "なし";
inline constexpr const char* kWords = "語";
inline constexpr const char* kNumbersHeading = "数字（マス数、文字）";
inline constexpr const char* kCells = "マス";
inline constexpr const char* kNoCharacter = "―";
inline constexpr const char* kHint = "ヒント";
inline constexpr const char* kAllHints = "すべて";
inline constexpr const char* kSolve = "解く";
inline constexpr const char* kCancel = "キャンセル";
inline constexpr const char* kTimeLimit = "制限 ";
inline constexpr const char* kSecondsSuffix = " 秒";
// seconds since the press
inline constexpr const char* kSolving = "解いています… %1 秒";
inline constexpr const char* kHinting = "ヒントを探しています… %1 秒";
// after kSolving: what 解く is doing, in the order it goes
inline constexpr const char* kSolvePhases[] = {"語の候補", "絞り込み", "探索", "確率",
                                               "よりよい答え", "確かさ", "まとめ"};
// after the phase: the best answer so far, numbers with a character / all, unknown runs
inline constexpr const char* kSolveBest = "、いまの答え: 数字 %1/%2、不明の列 %3";
// after a proposal of 解く: whether the answer is sure of the number or not
inline constexpr const char* kSure = "（確か）";
inline constexpr const char* kUnsure = "（不確か）";
inline constexpr const char* kApplyChosen = "選んだものを入れる";
inline constexpr const char* kApplyAll = "すべて入れる";
// forced numbers, unknown runs
inline constexpr const char* kHintFigures = "決まる数字 %1、不明の列 %2";
// hints shown so far / forced numbers, unknown runs
inline constexpr const char* kHintShown = "ヒント %1/%2、不明の列 %3";
// forced numbers
inline constexpr const char* kNoMoreHints = "これ以上のヒントはありません（決まる数字 %1）";
// numbers with a character / all, unknown runs, seconds
inline constexpr const char* kSolveResult = "文字の決まった数字 %1/%2、不明の列 %3、%4 秒";
inline constexpr const char* kTimedOut = "（時間切れ）";
inline constexpr const char* kCancelled = "（キャンセル）";
inline constexpr const char* kUnknownRuns = "不明: ";
inline constexpr const char* kNoWordList = "単語リストが見つかりません（辞書の語は使えません）";
// the file's path; why it cannot be read
inline constexpr const char* kWordListDamaged = "単語リスト %1 は壊れています";
inline constexpr const char* kWordListUnreadable = "単語リスト %1 を読めません: %2";
inline constexpr const char* kNoDictionaryWords = "（辞書の語は使えません）";
inline constexpr const char* kUserWordsUnreadable = "自分の単語 %1 を読めません: %2";
inline constexpr const char* kIsAFolder = "フォルダです";
inline constexpr const char* kNotAPlainFile = "通常のファイルではありません";
// numbers with a character / all, runs spelling a word / all, runs unknown, seconds
inline constexpr const char* kSolveFigures =
    "文字の決まった数字 %d/%d、語になった列 %d/%d、不明の列 %d、%.2f 秒";

// The recovery file: the puzzle's file name (or kUntitledPuzzle) and when it was written.
inline constexpr const char* kRestoreQuestion =
    "前回、保存しないまま終わった作業が残っています。\n%1（%2 の控え）\n\n復元しますか？";
inline constexpr const char* kUntitledPuzzle = "名前のないパズル";
inline constexpr const char* kRestoreCaption = "復元";
inline constexpr const char* kRecoveryUnwritable = "復元用の控えを書けません: %1";

// Completion: the time since the load, and the time in all.
inline constexpr const char* kFinishedCaption = "完成";
inline constexpr const char* kFinished = "完成しました。\n読み込んでから %1";
inline constexpr const char* kFinishedInAll = "（通算 %1）";
inline constexpr const char* kHoursMinutesSeconds = "%1 時間 %2 分 %3 秒";
inline constexpr const char* kMinutesSeconds = "%1 分 %2 秒";
inline constexpr const char* kSeconds = "%1 秒";

// Pencil letters, the keyword, the frames.
inline constexpr const char* kPencilMenu = "鉛筆で入れる";
inline constexpr const char* kPencilKey = "Shift+クリック";  // shown beside it, as a key would be
inline constexpr const char* kConfirmPencils = "鉛筆の文字を確定";
inline constexpr const char* kErasePencils = "鉛筆の文字を消す";
inline constexpr const char* kKeywordMenu = "答えのマス";
inline constexpr const char* kKeywordNone = "答えのマスにしない";
inline constexpr const char* kFramesMenu = "語にならない列に印";
inline constexpr const char* kKeywordLine = "答え: ";
inline constexpr const char* kKeywordUnknown = "？";

// The window's own commands in the right-click menus.
inline constexpr const char* kQuickSaveMenu = "上書き保存";
inline constexpr const char* kPrintMenu = "印刷...";
inline constexpr const char* kPrintFailed = "%1 を印刷できませんでした。";
inline constexpr const char* kZoomMenu = "拡大・縮小（%1 %）";
inline constexpr const char* kZoomInMenu = "拡大";
inline constexpr const char* kZoomOutMenu = "縮小";
inline constexpr const char* kZoomResetMenu = "100 %";
inline constexpr const char* kKeysMenu = "キーとメニューの一覧";

// The designed buttons' tooltips, with their keys.
inline constexpr const char* kTipInp = "数字の入力に戻ります";
inline constexpr const char* kTipAns = "数字を確かめて解答に移ります";
inline constexpr const char* kTipSave = "名前を付けて保存します（今のファイルへの上書きは Ctrl+S）";
inline constexpr const char* kTipLoad = "ファイルを読み込みます";
inline constexpr const char* kTipUpTbl = "文字の表を上へ送ります（表の上でホイールでも）";
inline constexpr const char* kTipDownTbl = "文字の表を下へ送ります（表の上でホイールでも）";
inline constexpr const char* kTipAddTbl = "自分の文字を表に入れて戻ります";
inline constexpr const char* kTipExit = "終わります（Alt+F4 でも）。キーの一覧は F1";

// The F1 window.
inline constexpr const char* kKeysTitle = "キーとメニュー";
inline constexpr const char* kKeysHeading = "キー";
inline constexpr const char* kWhatHeading = "働き";

// What a screen reader says of the controls and cells that show no caption of their own.
inline constexpr const char* kNameRowCnt = "縦のマス数";
inline constexpr const char* kNameColCnt = "横のマス数";
inline constexpr const char* kNameGrdNum = "数字の入力盤";
inline constexpr const char* kNameGrdDsp = "解答盤";
inline constexpr const char* kNameGrdTbl = "文字表";
inline constexpr const char* kNameGrdUsr = "自分の文字";
inline constexpr const char* kCellSelected = "選択中";
inline constexpr const char* kCharInUse = "使用中";
inline constexpr const char* kCharFree = "未使用";

}  // namespace vekkura::texts

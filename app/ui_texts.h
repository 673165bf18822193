// The window's own texts, in one place (UTF-8 here; the puzzle's texts are CP932 elsewhere).
#pragma once

namespace vekkura::texts {

inline constexpr const char* kCaption = "ヴェックラ";
inline constexpr const char* kCaptionWithFile = "ヴェックラ - ";
inline constexpr const char* kWarningCaption = "警告";
inline constexpr const char* kBadNumbers = "入力した数字にエラーがあります";
inline constexpr const char* kSaveBeforeClose = "終了前にファイルを保存しますか？";
inline constexpr const char* kSaveDialogTitle = "ファイルの保存";
inline constexpr const char* kOpenDialogTitle = "ファイルの読み込み";
inline constexpr const char* kFilterName = "ナンクロ";
inline constexpr const char* kFilterPattern = "*.VKR";
inline constexpr const char* kDefaultSuffix = "VKR";
inline constexpr const char* kReportEnd = "。";

// The solving aids.
inline constexpr const char* kUndo = "元に戻す";
inline constexpr const char* kRedo = "やり直し";
inline constexpr const char* kNoWordList = "単語リストが見つかりません（辞書の語は使えません）";
// numbers with a character / all, runs spelling a word / all, runs unknown, seconds
inline constexpr const char* kSolveFigures = "文字の決まった数字 %d/%d、語になった列 %d/%d、不明の列 %d、%.2f 秒";

}  // namespace vekkura::texts

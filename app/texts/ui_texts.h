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

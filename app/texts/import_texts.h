// The picture import's texts (UTF-8), for the command line and the window.
#pragma once

namespace vekkura::texts {

// rows, columns, numbered cells, black squares, cells read with low confidence, seconds
inline constexpr const char* kImportFigures =
    "縦 %d、横 %d、数字のマス %d、黒マス %d、確かでないマス %d、%.2f 秒";
inline constexpr const char* kImportNoGrid = "画像にナンクロの盤面が見つかりません";
inline constexpr const char* kImportUnreadable = "画像を読めません";
inline constexpr const char* kImportNoHelper = "画像の読み込み部品 vekkura-import が見つかりません";

// What the helper says when it cannot read the picture (printf forms; the helper has no Qt).
// width, height, the most pixels read (in units of 10,000)
inline constexpr const char* kImportTooLarge =
    "画像が大きすぎます（%lld × %lld ピクセル。読めるのは %lld 万ピクセルまでです）";
// the most bytes read, in MB
inline constexpr const char* kImportFileTooLarge =
    "画像ファイルが大きすぎます（読めるのは %lld MB までです）";
inline constexpr const char* kImportDamaged = "画像が途中で切れているか、壊れています";
// a path: the picture, or the puzzle file to write
inline constexpr const char* kImportIsFolder = "'%s' はフォルダです";
inline constexpr const char* kImportNotAFile = "'%s' は通常のファイルではありません";
// rows and columns counted, the most read
inline constexpr const char* kImportTooManyCells =
    "マスが多すぎます（%d × %d。読めるのは %d × %d までです）";
// What the helper tells of a reading that went through: the pages of a TIFF
inline constexpr const char* kImportPageRead = "%d ページの TIFF の 1 ページ目を読みました";
// the grids seen, where the one read lies (kImportPlaces)
inline constexpr const char* kImportGridsSeen =
    "画像に盤面が %d つあります。いちばん大きい盤面（%s）を読みました";
// Where in the picture: by thirds down (top, middle, bottom) and across (left, middle, right);
// the middle of both is 中央.
inline constexpr const char* kImportPlaces[3][3] = {
    {"左上", "上", "右上"}, {"左", "中央", "右"}, {"左下", "下", "右下"}};

// When the helper itself fails (QString::arg forms): the seconds it was given
inline constexpr const char* kImportTimedOut = "画像の読み込みが時間切れになりました（%1 秒）";
inline constexpr const char* kImportTooMuchOutput =
    "画像の読み込み部品 vekkura-import の出力が多すぎるので、読み込みをやめました";
inline constexpr const char* kImportCrashed = "画像の読み込み部品 vekkura-import が異常終了しました";

// The window's progress while the helper reads: the picture's file name, the seconds so far
inline constexpr const char* kImportProgress = "%1 を読んでいます…（%2 秒）";
inline constexpr const char* kImportCancel = "キャンセル";
inline constexpr const char* kImportMenu = "画像から読み込む…";
inline constexpr const char* kImportDialogTitle = "画像から読み込む";
inline constexpr const char* kImportFilterName = "画像";
inline constexpr const char* kImportReplace = "数字の表を画像の内容で置き換えますか？";
inline constexpr const char* kImportUnsureTitle = "確かめるマス";
// column, row (both from 1), what was read
inline constexpr const char* kImportUnsureEntry = "%1 列 %2 行: %3";
// the same, and what the cell holds since it was changed
inline constexpr const char* kImportUnsureChanged = "%1 列 %2 行: %3 → %4";
// What was read for a given the page prints: its number and its kana, listed at its first cell.
inline constexpr const char* kImportGivenRead = "%1 = %2";

}  // namespace vekkura::texts

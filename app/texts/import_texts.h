// The picture import's texts (UTF-8), for the command line and the window.
#pragma once

namespace vekkura::texts {

// rows, columns, numbered cells, black squares, cells read with low confidence, seconds
inline constexpr const char* kImportFigures =
    "縦 %d、横 %d、数字のマス %d、黒マス %d、確かでないマス %d、%.2f 秒";
inline constexpr const char* kImportNoGrid = "画像にナンクロの盤面が見つかりません";
inline constexpr const char* kImportUnreadable = "画像を読めません";
inline constexpr const char* kImportNoHelper = "画像の読み込み部品 vekkura-import が見つかりません";
inline constexpr const char* kImportMenu = "画像から読み込む…";
inline constexpr const char* kImportDialogTitle = "画像から読み込む";
inline constexpr const char* kImportFilterName = "画像";
inline constexpr const char* kImportReplace = "数字の表を画像の内容で置き換えますか？";
inline constexpr const char* kImportUnsureTitle = "確かめるマス";
// column, row (both from 1), what was read
inline constexpr const char* kImportUnsureEntry = "%1 列 %2 行: %3";

}  // namespace vekkura::texts

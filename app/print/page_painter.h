// A laid-out page painted with QPainter, the same onto a PDF, a printer or a picture.
#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include "puzzle/layout/page_layout.h"

class QPainter;

namespace vekkura {

// The paper as the printing system names it.
QPageSize pageSizeOf(Paper paper);

// Paints `page` into `target` (the painter's own units), whose proportions are the paper's.
void paintPage(QPainter& painter, const PageLayout& page, const QRectF& target);

// The page as a PDF of one page of its paper's size, the fonts embedded; `title` for the
// document's properties.
QByteArray pagePdf(const PageLayout& page, const QString& title);

}  // namespace vekkura

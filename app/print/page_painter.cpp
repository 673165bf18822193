/*
 * Paints a laid-out page, given as boxes in mm, onto a painter of whatever resolution, and wraps
 * that painting into a PDF held in memory. The painting knows only its target rectangle; the PDF
 * part sets up paper, margins and resolution first and then passes the full page as that target.
 */
#include "app/print/page_painter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "app/widgets/desktop/fonts.h"
#include "core/cp932.h"

namespace vekkura {

namespace {

// Lines as a printed puzzle draws them, in mm: thin cell lines, a heavy frame round the grid.
constexpr double kThinLine = 0.2, kHeavyLine = 0.6;
const QColor kShade(215, 215, 215);
// Corner texts keep off the cell's lines by this part of the box.
constexpr double kInset = 0.06;
constexpr int kPdfDotsPerInch = 600;

}  // namespace

QPageSize pageSizeOf(Paper paper) {
    return QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::JisB5);
}

// The width alone sets the scale for both directions, so the target should have the page's
// proportions. A page 210 mm wide on 4960 units gives about 23.6 units per mm, and a thin line of
// 0.2 mm is then about 4.7 units wide. Items are painted in list order, later ones over earlier
// ones, so shading has to come before the text on it.
void paintPage(QPainter& p, const PageLayout& page, const QRectF& target) {
    const double scale = target.width() / page.size.width;  // units per mm
    const auto rect = [&](const PageRect& r) {
        return QRectF(target.x() + r.x * scale, target.y() + r.y * scale, r.w * scale, r.h * scale);
    };
    const auto pen = [&](double mm) {
        QPen pen(Qt::black);
        pen.setWidthF(mm * scale);
        // Square ends reach half a line width past the end points, which closes the corners where
        // lines meet.
        pen.setCapStyle(Qt::SquareCap);
        return pen;
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(target, Qt::white);
    QFont font = ui::designFont(QStringLiteral("ＭＳ 明朝"), 12);
    for (const PageItem& item : page.items) {
        const QRectF r = rect(item.box);
        switch (item.kind) {
        case PageItem::Shade: p.fillRect(r, kShade); break;
        case PageItem::Fill: p.fillRect(r, Qt::black); break;
        case PageItem::Line:
            p.setPen(pen(kThinLine));
            // The line runs from corner to corner of its box: a box of height 0 gives a horizontal
            // line, one of width 0 a vertical one.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Outline:
        case PageItem::Frame:
            p.setPen(pen(item.kind == PageItem::Outline ? kHeavyLine : kThinLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case PageItem::Text: {
            // Qt accepts only pixel sizes above 0, hence the lower bound for very small targets.
            // At 23.6 units per mm a size of 3 mm becomes 71.
            font.setPixelSize(std::max(1, qRound(item.size * scale)));
            p.setFont(font);
            p.setPen(Qt::black);
            const double in = r.height() * kInset;
            const QRectF inner = r.adjusted(in, in, -in, -in);
            const int flags = item.align == PageItem::TopLeft ? Qt::AlignLeft | Qt::AlignTop
                              : item.align == PageItem::BottomRight
                                  ? Qt::AlignRight | Qt::AlignBottom
                                  : Qt::AlignCenter;
            // Text larger than its inset box runs over the edge instead of being cut off.
            p.drawText(inner, flags | Qt::TextDontClip,
                       QString::fromStdString(cp932::toUtf8(item.text)));
            break;
        }
        }
    }
    p.restore();
}

QByteArray pagePdf(const PageLayout& page, const QString& title) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and the writer after it, which completes the PDF
        // before the bytes are returned.
        QPdfWriter pdf(&out);
        pdf.setPageSize(pageSizeOf(page.paper));
        // Without margins the writer's width and height span the whole sheet, as the layout's
        // positions expect.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(kPdfDotsPerInch);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Vekkura"));
        QPainter painter(&pdf);
        paintPage(painter, page, QRectF(0, 0, pdf.width(), pdf.height()));
    }
    return bytes;
}

}  // namespace vekkura

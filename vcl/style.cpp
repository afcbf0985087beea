/*
 * Alters a few points of Qt's Fusion style and leaves the rest to it. The embossed disabled text
 * needs two methods together: polish sets its colour and styleHint asks for the etched copy. For
 * group boxes subControlRect fixes where frame, caption and contents lie, and drawComplexControl
 * paints from those same rectangles, so layout and drawing agree.
 */
#include "style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace vcl {

namespace {
constexpr int kCaptionIndent = 8; // from the frame's left edge to the caption
constexpr int kCaptionPadding = 2; // blank on each side of the caption text
} // namespace

// QProxyStyle takes ownership of the style it is given.
TVclStyle::TVclStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

int TVclStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void TVclStyle::polish(QPalette &palette)
{
    // The base style goes first, so that its own changes to the palette cannot undo the colour set
    // after it.
    QProxyStyle::polish(palette);
    // Disabled text in the shadow colour; the etch adds the highlight below it.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Dark));
}

QRect TVclStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                SubControl subControl, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const int textHeight = box->fontMetrics.height();
    switch (subControl) {
    case SC_GroupBoxFrame:
        // Half a text height down, the top line runs through the middle of the caption: 16 pixels
        // of text put it at 8.
        return box->rect.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxLabel: {
        const int width = box->fontMetrics.horizontalAdvance(box->text) + 2 * kCaptionPadding;
        return QRect(box->rect.left() + kCaptionIndent, box->rect.top(), width, textHeight);
    }
    case SC_GroupBoxContents:
        return box->rect.adjusted(2, textHeight, -2, -2);
    default:
        // Other parts, such as the check box of a checkable group box, get an empty rectangle.
        return {};
    }
}

void TVclStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);

    painter->save();
    // The caption's rectangle is cut out of the clip, which breaks the line there. An empty
    // caption still measures 4 pixels of padding and would leave a gap, so it is not cut out.
    QRegion around(frame);
    if (!box->text.isEmpty())
        around -= caption;
    painter->setClipRegion(around);
    // An etched line (Fusion's own group box frame keeps clear of the caption).
    qDrawShadeRect(painter, frame, box->palette, true, 1, 0);
    // The clip has to be gone before the caption is drawn, as it shuts out that very place.
    painter->restore();

    proxy()->drawItemText(painter, caption.adjusted(kCaptionPadding, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, box->palette,
                          box->state & State_Enabled, box->text, QPalette::WindowText);
}

} // namespace vcl

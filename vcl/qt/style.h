#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>

namespace vcl {

// A font by its Windows family name, in pixels. Where the family is not
// installed its metric-compatible stand-in is used, whichever is there: for
// Arial that is Liberation Sans (fonts-liberation or fonts-liberation2) or
// Arimo (fonts-croscore). Asking the font system for a missing family would
// make it search for a substitute for every font, which costs at start-up.
QFont WindowsFont(const QString &family, int pixels, bool bold);

// The WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

// The disabled text colours that make a palette readable: disabled field
// text, label text and button text at a contrast of 5:1 or more against what
// they are drawn on (the platform the window was designed for draws them near
// 5:1; many palettes draw them near 1.6:1), each as grey as that allows. Only
// those three roles are set, so a widget given them follows its palette in
// everything else.
QPalette ReadableDisabledColours(const QPalette &palette);

// The look of the controls: Fusion, with these changes the window relies on.
//   - Disabled text is embossed: once in the highlight colour one pixel right
//     of and below its place, then in the shadow colour at its place.
//   - A group box sets its caption into the top edge of its frame, 8 pixels
//     from the left, the frame line broken behind the caption.
//   - Check boxes and radio buttons have an outline at 3:1 or more against
//     the window, so that a caption-less one is seen in any palette.
class TVclStyle : public QProxyStyle
{
public:
    TVclStyle();
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void polish(QPalette &palette) override;
    using QProxyStyle::polish;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace vcl

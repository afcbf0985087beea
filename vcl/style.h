#pragma once

#include <QProxyStyle>

namespace vcl {

// The look of the controls: Fusion, with two changes the window relies on.
//   - Disabled text is embossed: once in the highlight colour one pixel right
//     of and below its place, then in the shadow colour at its place.
//   - A group box sets its caption into the top edge of its frame, 8 pixels
//     from the left, the frame line broken behind the caption.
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
};

} // namespace vcl

#pragma once

#include <QProxyStyle>

namespace vcl {

// The look of the controls: Fusion, with disabled text embossed (once in the
// highlight colour one pixel right of and below its place, then in the shadow
// colour at its place), as disabled labels are drawn.
class TEmbossedStyle : public QProxyStyle
{
public:
    TEmbossedStyle();
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void polish(QPalette &palette) override;
    using QProxyStyle::polish;
};

// The style of the group boxes alone: it sets the caption into the top edge
// of the frame, 8 pixels from the left.
QStyle *GroupBoxStyle();

} // namespace vcl

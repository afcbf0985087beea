#include "vcl/qt/style.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace vcl {

namespace {
constexpr int kCaptionIndent = 8; // from the frame's left edge to the caption
constexpr int kCaptionPadding = 2; // blank on each side of the caption text
} // namespace

QFont WindowsFont(const QString &family, int pixels, bool bold)
{
    // Read once, on the first call, so that call needs a running QGuiApplication, and families
    // added later go unnoticed.
    static const QStringList installed = QFontDatabase::families();
    static const std::map<QString, QStringList> standIns = {
            {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
    };
    QString chosen = family;
    if (!installed.contains(family))
        if (auto it = standIns.find(family); it != standIns.end())
            for (const QString &standIn : it->second)
                if (installed.contains(standIn)) {
                    chosen = standIn;
                    break;
                }
    QFont font(chosen);
    // Pixels rather than points, since a point size would change with the screen's DPI while the
    // layout is in pixels.
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Text widths as the font designs them, not rounded to whole pixels per
    // glyph: the stand-ins match Arial's widths only so, and the layout is in
    // pixels made for those widths.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

namespace {

// Gives 0 for black to 1 for white. Channels are made linear before weighting, so grey 128 comes
// to about 0.216, not 0.5.
double RelativeLuminance(const QColor &c)
{
    auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// A share of 0 gives `from` and 1 gives `to`; channels are rounded, so halfway from 0 to 255 is
// 128. Alpha is not carried over: the result is opaque.
QColor Mix(const QColor &from, const QColor &to, double t)
{
    auto mix = [t](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * t));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

// The colour between `text` and `background` nearest the background whose
// contrast against it is still `minimum` (the text colour if even it has less).
QColor ReadableBetween(const QColor &text, const QColor &background, double minimum)
{
    // A bisection, which relies on contrast falling as the share grows. For black on white at 5:1,
    // the share 0.5 gives grey 128 with about 3.9:1 and becomes the unreadable end; 0.25 passes
    // and becomes the readable one.
    double readable = 0; // a share of the background that keeps the contrast
    double unreadable = 1;
    // Twenty halvings narrow the gap to about a millionth, far finer than one step of a colour
    // channel.
    for (int i = 0; i < 20; ++i) {
        const double t = (readable + unreadable) / 2;
        (ContrastRatio(Mix(text, background, t), background) >= minimum ? readable : unreadable)
                = t;
    }
    // The readable end is returned because it passed the test, or is still 0, which gives the text
    // colour itself.
    return Mix(text, background, readable);
}

// Text in small sizes is drawn antialiased: aim above 4.5:1.
constexpr double kTextContrast = 5.0;
constexpr double kOutlineContrast = 3.2;

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    // The order of the two colours does not matter. Equal colours give 1, black on white 1.05 /
    // 0.05 = 21, and the added 0.05 keeps black from dividing by zero.
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette ReadableDisabledColours(const QPalette &palette)
{
    // Starts empty and receives just the three disabled text roles, so that setting or resolving
    // the result leaves the other roles to the palette it is combined with.
    QPalette p;
    // A button's face is a gradient around its colour: its text aims higher.
    const std::tuple<QPalette::ColorRole, QPalette::ColorRole, double> pairs[] = {
            {QPalette::Text, QPalette::Base, kTextContrast},
            {QPalette::WindowText, QPalette::Window, kTextContrast},
            {QPalette::ButtonText, QPalette::Button, kTextContrast + 1},
    };
    for (const auto &[text, background, minimum] : pairs) {
        const QColor bg = palette.color(QPalette::Disabled, background);
        const QColor given = palette.color(QPalette::Disabled, text);
        // A colour with enough contrast is kept. Otherwise the search starts from the active text:
        // a disabled grey 190 on white has about 1.9:1, so black active text is faded to grey 111,
        // at about 5.03:1.
        p.setColor(QPalette::Disabled, text,
                   ContrastRatio(given, bg) >= minimum
                           ? given
                           : ReadableBetween(palette.color(QPalette::Active, text), bg, minimum));
    }
    return p;
}

// The proxy takes ownership of the Fusion style, which does the drawing and measuring not
// overridden here.
TVclStyle::TVclStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

int TVclStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    switch (hint) {
    // Disabled text is etched and access letters are underlined, whatever the base style would
    // answer.
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void TVclStyle::polish(QPalette &palette)
{
    QProxyStyle::polish(palette);
    // The order matters: roles set in the readable palette win, and resolve fills the rest from
    // the given one.
    palette = ReadableDisabledColours(palette).resolve(palette);
}

void TVclStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                              QPainter *painter, const QWidget *widget) const
{
    // The base draws first, mark included, so that the outline lands on top of its frame.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    // The outline, over the frame the base style drew, readable against the window.
    const QPalette &p = option->palette;
    const bool enabled = option->state & State_Enabled;
    const QColor window = p.color(QPalette::Window);
    // A disabled outline takes the disabled text colour, the one polish adjusts; an enabled one is
    // faded from the window text.
    const QColor outline
            = enabled ? ReadableBetween(p.color(QPalette::Active, QPalette::WindowText), window,
                                        kOutlineContrast)
                      : p.color(QPalette::Disabled, QPalette::WindowText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen reaches one pixel past the rectangle's width and height, so a 13-pixel
    // indicator needs a 12-pixel rectangle to stay inside.
    const QRect r = option->rect.adjusted(0, 0, -1, -1);
    // The circle is antialiased, and the half-pixel inset puts its stroke on whole pixels: 12 wide
    // becomes 0.5 to 11.5, covering 0 to 12.
    if (element == PE_IndicatorRadioButton)
        painter->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    else
        painter->drawRect(r);
    painter->restore();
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
        // The frame starts half a text height down, so its top line runs through the caption's
        // middle. With a text height of 16, the frame begins at 8, the caption spans 0 to 16 and
        // the contents begin at 16.
        return box->rect.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxLabel: {
        const int width = box->fontMetrics.horizontalAdvance(box->text) + 2 * kCaptionPadding;
        return QRect(box->rect.left() + kCaptionIndent, box->rect.top(), width, textHeight);
    }
    case SC_GroupBoxContents:
        return box->rect.adjusted(2, textHeight, -2, -2);
    default:
        // Other parts, such as the check box of a checkable group, get no room, and
        // drawComplexControl draws none.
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
    QRegion around(frame);
    // Leaves a gap in the line for the caption. Without the test an empty caption would still cut
    // 4 pixels, its padding on both sides.
    if (!box->text.isEmpty())
        around -= caption;
    painter->setClipRegion(around);
    // An etched line (Fusion's own group box frame keeps clear of the caption).
    qDrawShadeRect(painter, frame, box->palette, true, 1, 0);
    // The clip must go before the text is drawn, since it excludes the caption's own rectangle.
    painter->restore();

    // Drawn through proxy(), so a style wrapped around this one can still change the text. The
    // left padding matches the width reserved in subControlRect.
    proxy()->drawItemText(painter, caption.adjusted(kCaptionPadding, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, box->palette,
                          box->state & State_Enabled, box->text, QPalette::WindowText);
}

} // namespace vcl

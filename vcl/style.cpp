#include "style.h"

#include <QApplication>
#include <QStyleFactory>

namespace vcl {

TEmbossedStyle::TEmbossedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

int TEmbossedStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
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

void TEmbossedStyle::polish(QPalette &palette)
{
    QProxyStyle::polish(palette);
    // Disabled text in the shadow colour; the etch adds the highlight below it.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Dark));
    palette.setColor(QPalette::Disabled, QPalette::Light, palette.color(QPalette::Light));
}

QStyle *GroupBoxStyle()
{
    static QStyle *style = [] {
        QStyle *s = QStyleFactory::create(QStringLiteral("Windows"));
        if (!s)
            s = QApplication::style();
        else
            s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace vcl

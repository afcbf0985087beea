// How the window looks, measured from its rendered pixels: the contrast of
// disabled text and of the check and radio marks in a light and a dark
// palette, and every caption clear of its control's edges.

#include "gui_fixture.h"
#include "vcl/qt/style.h"

#include <QImage>
#include <QStyleOptionButton>

#include <map>

namespace {

// The colour that most pixels of `area` have.
QColor Commonest(const QImage &image, const QRect &area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                      return a.second < b.second;
                  })->first);
}

// The highest contrast of a pixel of `area` against `background`: the core
// of an antialiased glyph or line.
double StrongestContrast(const QImage &image, const QRect &area, const QColor &background)
{
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, vcl::ContrastRatio(QColor(image.pixel(x, y)), background));
    return best;
}

// The columns and rows where `with` differs from `without`: the ink of a
// caption, rendered once with it and once without.
QRect Ink(const QImage &with, const QImage &without)
{
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage Render(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

namespace {

class LookTest : public FormTest
{
};

// Qt's Fusion dark palette, the usual recipe.
QPalette DarkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(42, 42, 42), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Light, QColor(75, 75, 75));
    p.setColor(QPalette::Midlight, QColor(62, 62, 62));
    p.setColor(QPalette::Dark, QColor(35, 35, 35));
    p.setColor(QPalette::Mid, QColor(44, 44, 44));
    p.setColor(QPalette::Shadow, QColor(20, 20, 20));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

class Palettes : public FormTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        // As a desktop with a dark theme starts the program.
        light_ = QApplication::palette();
        if (GetParam())
            QApplication::setPalette(DarkPalette());
        FormTest::SetUp();
    }
    void TearDown() override
    {
        QApplication::setPalette(light_);
        FormTest::TearDown();
    }

    // The area of a child control, in the window's rendering.
    QRect AreaOf(QWidget *w, QRect inner) const
    {
        return inner.translated(w->mapTo(form.get(), QPoint(0, 0)));
    }

private:
    QPalette light_;
};

// Disabled field text, disabled labels (embossed) and disabled button
// captions at 4.5:1 or more against what they are drawn on; the outline of
// every check box and radio button and their marks at 3:1 or more.
TEST_P(Palettes, DisabledTextAndTheChoiceMarksAreReadable)
{
    Click(form->CB_datosCelula);
    Click(form->Cb_temperaturas); // "ºC" selected and its mark drawn
    Put(form->E_FF, "  0.75");
    ASSERT_FALSE(form->E_FF->isEnabled());
    ASSERT_FALSE(form->L_m2->isEnabled());
    ASSERT_FALSE(form->B_calcular2->isEnabled());
    const QImage shot = Render(form.get());
    const QColor window = Commonest(shot, AreaOf(form->GB_superficie, QRect(4, 20, 20, 80)));

    const QRect field = AreaOf(form->E_FF, form->E_FF->rect().adjusted(3, 3, -3, -3));
    EXPECT_GE(StrongestContrast(shot, field, Commonest(shot, field)), 4.5) << "disabled field";
    for (QWidget *label : std::initializer_list<QWidget *>{form->L_m2, form->LE_largo->EditLabel()})
        EXPECT_GE(StrongestContrast(shot, AreaOf(label, label->rect()), window), 4.5)
                << FocusName(label);
    const QRect caption
            = AreaOf(form->B_calcular2, form->B_calcular2->rect().adjusted(4, 4, -4, -4));
    EXPECT_GE(StrongestContrast(shot, caption, Commonest(shot, caption)), 4.5) << "disabled button";

    for (QWidget *w : std::initializer_list<QWidget *>{form->Cb_temperaturas, form->CB_superficie,
                                                       form->RB_centigrados}) {
        const bool radio = qobject_cast<QRadioButton *>(w) != nullptr;
        QStyleOptionButton option;
        option.initFrom(w);
        const QRect indicator = w->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, w);
        const QRect box = AreaOf(w, indicator);
        EXPECT_GE(StrongestContrast(shot, box, window), 3.0) << FocusName(w) << " outline";
        if (auto *b = qobject_cast<QAbstractButton *>(w); b->isChecked()) {
            const QRect inside = box.adjusted(3, 3, -3, -3);
            EXPECT_GE(StrongestContrast(shot, inside, Commonest(shot, box.adjusted(1, 1, -1, -1))),
                      3.0)
                    << FocusName(w) << " mark";
        }
    }
    if (!qEnvironmentVariableIsEmpty("QUENVARO_LOOK_SHOTS"))
        shot.save(QStringLiteral("%1/look-%2.png")
                          .arg(qEnvironmentVariable("QUENVARO_LOOK_SHOTS"),
                               GetParam() ? QStringLiteral("dark") : QStringLiteral("light")));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, Palettes, testing::Bool());

// A label sizes itself to its caption: drawn wider, its caption's ink still
// ends within its own width, so nothing of it is cut off.
TEST_F(LookTest, EveryLabelShowsItsWholeCaption)
{
    std::vector<QLabel *> labels;
    for (QWidget *w : AllControls(*form))
        if (auto *label = qobject_cast<QLabel *>(w))
            labels.push_back(label);
    labels.push_back(form->LE_largo->EditLabel());
    labels.push_back(form->LE_ancho->EditLabel());
    for (QLabel *label : labels) {
        const QSize size = label->size();
        const QString caption = label->text();
        label->resize(size.width() + 20, size.height());
        const QImage with = Render(label);
        label->setText(QString());
        const QImage without = Render(label);
        label->setText(caption);
        label->resize(size);
        const QRect ink = Ink(with, without);
        ASSERT_FALSE(ink.isEmpty()) << FocusName(label);
        EXPECT_LT(ink.right(), size.width()) << FocusName(label) << " " << caption.toStdString();
        EXPECT_LT(ink.bottom(), size.height()) << FocusName(label);
    }
}

// Every button and check box caption keeps clear of its control's frame:
// two or more clear pixels inside the edges, with the fonts installed here.
TEST_F(LookTest, EveryCaptionKeepsClearOfItsControlsEdges)
{
    for (QWidget *w : AllControls(*form)) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (!button || button->text().isEmpty())
            continue;
        const QImage with = Render(button);
        const QString caption = button->text();
        button->setText(QString());
        const QImage without = Render(button);
        button->setText(caption);
        const QRect ink = Ink(with, without);
        ASSERT_FALSE(ink.isEmpty()) << FocusName(w);
        EXPECT_GE(ink.left(), 3) << FocusName(w);
        EXPECT_LE(ink.right(), button->width() - 4) << FocusName(w) << " ink " << ink.left() << ".."
                                                    << ink.right() << " of " << button->width();
    }
}

} // namespace

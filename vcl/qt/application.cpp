#include "vcl/qt/application.h"

#include "vcl/qt/form.h"
#include "vcl/qt/keyboard.h"
#include "vcl/qt/style.h"
#include "vcl/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vcl {

TApplication Application;

namespace {

// Remembers the active window and the focused control around a modal box and
// gives both back when it closes (not every platform reactivates the owner).
class FocusKeeper
{
public:
    FocusKeeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) { }
    ~FocusKeeper()
    {
        if (window_ && window_->isVisible()) {
            window_->activateWindow();
            QApplication::setActiveWindow(window_);
        }
        if (focus_ && focus_->isEnabled() && focus_->isVisible())
            focus_->setFocus(Qt::ActiveWindowFocusReason);
    }

    QWidget *Window() const { return window_; }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};

// A modal box that tells the keyboard when it is answered, before it goes
// away, so that the keys typed next are not lost in between: a button (also
// by Enter, Escape or Space) reports it before the box hides itself, a
// close request through done().
class ModalBox : public QMessageBox
{
public:
    template<typename... Args>
    explicit ModalBox(Args &&...args) : QMessageBox(std::forward<Args>(args)...)
    {
        connect(this, &QMessageBox::buttonClicked, this, [this] { Answered(); });
    }

    // Parentless, so the platform centres the box on the screen; application
    // modal, so the main window takes no input while it is open.
    int Exec()
    {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        FocusKeeper keeper;
        keeper_ = &keeper;
        // The window the server sends the box's keys to: made now, as it is
        // gone once the box is hidden.
        native_ = winId();
        const int answer = exec();
        keeper_ = nullptr;
        BoxClosed();
        return answer;
    }

protected:
    void done(int result) override
    {
        Answered();
        QMessageBox::done(result);
    }

private:
    void Answered() { BoxAnswered(this, native_, keeper_ ? keeper_->Window() : nullptr); }

    FocusKeeper *keeper_ = nullptr;
    WId native_ = 0;
};

} // namespace

std::string TApplication::Title() const
{
    return title_.empty() ? QCoreApplication::applicationName().toStdString() : title_;
}

void TApplication::Run()
{
    if (!MainForm())
        return;
    MainForm()->show();
    MainForm()->activateWindow();
    QTimer::singleShot(0, qApp, [] {
        // Smallest first, as a window system takes them.
        const QDir pictures(QStringLiteral(":/icon"));
        std::vector<int> sizes;
        for (const QString &name : pictures.entryList(QDir::Files))
            sizes.push_back(QFileInfo(name).baseName().toInt());
        std::sort(sizes.begin(), sizes.end());
        QIcon icon;
        for (int size : sizes)
            icon.addFile(pictures.filePath(QStringLiteral("%1.png").arg(size)), QSize(size, size));
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    });
    QApplication::exec();
}

void TApplication::Terminate()
{
    // Queued like a quit message, so what is already queued is handled first.
    // exit() rather than quit(): quit() asks every window to close first, and
    // the main window answers a close request with this very call.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void TApplication::HandleException(const std::exception &e)
{
    // A pressed button is released before the box opens.
    if (QWidget *grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
        if (auto *button = qobject_cast<QAbstractButton *>(grabber))
            button->setDown(false);
    }
    ShowException(e);
}

void TApplication::ShowException(const std::exception &e)
{
    ModalBox box(QMessageBox::Critical, FromUtf8(Title()), FromUtf8(ErrorBoxText(e)),
                 QMessageBox::Ok);
    box.Exec();
}

void ShowMessage(std::string_view text)
{
    ModalBox box(QMessageBox::NoIcon, FromUtf8(Application.Title()), FromUtf8(text),
                 QMessageBox::NoButton);
    QPushButton *ok = box.addButton(FromUtf8(texts::kOk), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.Exec();
}

namespace backend {

void ShowLastResortError(const std::exception &e)
{
    ModalBox box(QMessageBox::Critical, FromUtf8(texts::kApplicationError),
                 FromUtf8(LastResortText(e)), QMessageBox::Ok);
    box.Exec();
}

} // namespace backend

void InstallPlatform(QApplication &app)
{
    QApplication::setStyle(new TVclStyle);
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    app.setQuitOnLastWindowClosed(false);
    InstallKeyboardGuard(app);
#if defined(QUENVARO_APP_ID)
    // Ties the windows to the installed desktop entry (Wayland takes the icon from it).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENVARO_APP_ID));
#endif
}

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the process with abort() when it cannot open a display or load a
// platform plugin at all. A program that cannot start says so in Spanish and
// ends with code 1, without a core dump.
void StartUpFailureHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type != QtFatalMsg) {
        if (qtHandler)
            qtHandler(type, context, message);
        return;
    }
    std::fputs("quenvaro: no se puede abrir la ventana: no hay ninguna pantalla gráfica "
               "disponible.\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int RunProgram(int argc, char *argv[], const std::function<void()> &steps)
{
    qtHandler = qInstallMessageHandler(StartUpFailureHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    InstallPlatform(app);
    return RunSteps(steps);
}

} // namespace vcl

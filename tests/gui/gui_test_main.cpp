/*
 * Runs the GUI tests under one QApplication, with the message filter installed before it is built
 * and the vcl platform after.
 */
#include "vcl/application.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns about every dialog that sizes itself.
void QuietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(QuietOffscreen);
    // QApplication reads this variable when it is constructed; a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    vcl::InstallPlatform(app);
    vcl::Application.SetTitle("Quenvaro");
    return RUN_ALL_TESTS();
}

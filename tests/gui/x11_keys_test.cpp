// Keys as the X server sends them: pressed and held with the server's own
// auto-repeat, and typed with no pause after the key that closes a box. The
// offscreen platform has no keyboard of its own, so these run on a real X
// server (Xvfb) with the keys made by the XTEST extension.

#include "forms/parametros_celula/parametros_celula.h"
#include "x11_keyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs `script` on a thread of its own (it sleeps while keys are held) and
// the program's event loop meanwhile, also inside the boxes it opens. Every
// box shown is counted; one still open `settle` after the script has ended
// is noted and closed.
struct KeysSeen
{
    int boxesShown = 0;
    bool boxOpenAtTheEnd = false;
};

KeysSeen RunKeys(const std::function<void(X11Keyboard &)> &script,
                 std::chrono::milliseconds settle = 400ms)
{
    KeysSeen run;
    std::atomic<bool> scriptDone = false;
    bool finished = false;
    QElapsedTimer sinceDone;
    QPointer<QMessageBox> last;
    // The checks run from a timer: a box's own loop runs it too.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box != last) {
            last = box;
            ++run.boxesShown;
        }
        if (!scriptDone || finished)
            return;
        if (!sinceDone.isValid())
            sinceDone.start();
        if (sinceDone.elapsed() < settle.count())
            return;
        finished = true;
        if (box) {
            run.boxOpenAtTheEnd = true;
            box->done(0);
        }
    });
    poll.start();
    std::thread keys([&] {
        X11Keyboard keyboard;
        if (keyboard.Ready())
            script(keyboard);
        scriptDone = true;
    });
    while (!finished)
        QTest::qWait(5);
    keys.join();
    QTest::qWait(20);
    return run;
}

class HeldAndQuickKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(X11Keyboard().Ready()) << "these tests need an X server";
        form = std::make_unique<TF_parametrosCelula>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->CB_datosCelula->SetChecked(true); // the module calculator on
    }

    std::unique_ptr<TF_parametrosCelula> form;
};

// The server repeats a held key about 25 times a second after 660 ms; it
// reports each repeat as a release and a press. Only the press and the
// release the person makes count on a button and in a box.
TEST_F(HeldAndQuickKeys, HeldSpaceOnAButtonClicksOnceWhenReleased)
{
    form->B_calcular->SetFocus();
    const KeysSeen run = RunKeys([](X11Keyboard &k) {
        k.Down("space");
        std::this_thread::sleep_for(2s);
        k.Up("space");
    });
    EXPECT_EQ(run.boxesShown, 1);
    EXPECT_TRUE(run.boxOpenAtTheEnd) << "a repeat answered the box";
    EXPECT_EQ(form->E_Isc->Text(), "") << "repeats were typed into the field";
}

TEST_F(HeldAndQuickKeys, HeldEnterOnAButtonLeavesItsBoxOpen)
{
    form->B_calcular->SetFocus();
    const KeysSeen run = RunKeys([](X11Keyboard &k) {
        k.Down("Return");
        std::this_thread::sleep_for(2s);
        k.Up("Return");
    });
    EXPECT_EQ(run.boxesShown, 1);
    EXPECT_TRUE(run.boxOpenAtTheEnd) << "a repeat answered the box";
    EXPECT_EQ(form->E_Isc->Text(), "");
}

// The box asks for valid figures and puts the focus in Isc: what is typed
// right after the key that answers it goes there, however soon: already sent
// to the box, or sent while the box goes away.
TEST_F(HeldAndQuickKeys, KeysTypedRightAfterTheBoxClosesReachTheField)
{
    const char *answers[] = {"Return", "Escape", "space"};
    const int pausesMs[] = {0, 0, 1, 2, 3, 5, 8, 12, 20, 40};
    for (int i = 0; i < 30; ++i) {
        const char *answer = answers[i % 3];
        const auto pause = std::chrono::milliseconds(pausesMs[i % 10]);
        form->E_Isc->SetText("");
        form->B_calcular->SetFocus();
        QTest::qWait(20);
        const KeysSeen run = RunKeys([answer, pause](X11Keyboard &k) {
            k.Tap("Return"); // the box opens
            std::this_thread::sleep_for(300ms);
            k.Tap(answer);
            std::this_thread::sleep_for(pause);
            for (const char *digit : {"1", "2", "3"})
                k.Tap(digit);
        });
        EXPECT_EQ(run.boxesShown, 1);
        EXPECT_FALSE(run.boxOpenAtTheEnd);
        EXPECT_EQ(form->E_Isc->Text(), "123")
                << "answered with " << answer << ", " << pause.count() << " ms before the digits";
    }
}

} // namespace

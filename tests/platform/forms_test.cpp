// The forms runtime: timers, showing a window modally and unloading it, the window
// manager's close, waiting for a window, key preview and key codes, pending events and
// sleep, the program folder and the version record.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <vector>

#include "Events.h"
#include "Form.h"
#include "KeyCodes.h"
#include "ProgramInfo.h"
#include "TestSupport.h"
#include "Timer.h"

namespace {

// Timer slack: how much later than asked a timer may fire on a busy test machine.
constexpr qint64 kLateMs = 150;

// What a probe window saw; it outlives the window, which deletes itself.
struct Probe {
  int loads = 0;
  int unloads = 0;
  int shows = 0;
  // Codes as KeyDown received them, noted before the window may discard them.
  std::vector<int> keys;
  // Runs inside the window's load handler, so that a test can act from there, for instance unload
  // the window while it is still loading.
  std::function<void()> onLoad;
};

// A window that writes each handler call into a Probe held by reference. The Probe must therefore
// outlive the window, including a deletion that happens only in a later event loop.
class ProbeForm : public Form {
 public:
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 80;
  // Keys with this code are discarded by the window's KeyDown.
  static constexpr int kDiscardedKey = 'D';

  explicit ProbeForm(Probe& probe, bool closesFromFrame = true)
      : probe_(probe), closesFromFrame_(closesFromFrame) {
    SetClientSize(kWidth, kHeight);
  }

 protected:
  void OnLoad() override {
    ++probe_.loads;
    if (probe_.onLoad) probe_.onLoad();
  }
  void OnUnload() override { ++probe_.unloads; }
  bool ClosesFromFrame() const override { return closesFromFrame_; }
  void OnKeyDown(int& keyCode, Qt::KeyboardModifiers) override {
    probe_.keys.push_back(keyCode);
    // Setting the code to 0 is how a KeyDown handler discards a key.
    if (keyCode == kDiscardedKey) keyCode = 0;
  }
  void showEvent(QShowEvent* event) override {
    ++probe_.shows;
    Form::showEvent(event);
  }

 private:
  Probe& probe_;
  bool closesFromFrame_;
};

// Fired times of a timer, in ms from when it was enabled.
struct FiringLog {
  // The test starts this clock just before it enables the timer. Watch captures the log's address,
  // so the log must stay where it is while events run.
  QElapsedTimer clock;
  std::vector<qint64> times;
  void Watch(Timer& timer) {
    QObject::connect(&timer, &Timer::Fired, [this] { times.push_back(clock.elapsed()); });
  }
};

// Runs events until pred holds or timeoutMs has passed.
bool RunEventsUntil(const std::function<bool()>& pred, int timeoutMs = 3000) {
  // The condition is tested before the first turn, so one that already holds returns at once, and
  // once more at the end, so the result is its state on return and not merely whether time ran
  // out. It is called many times and should have no side effects.
  QElapsedTimer elapsed;
  elapsed.start();
  while (!pred() && elapsed.elapsed() < timeoutMs) RunEventsFor(1);
  return pred();
}

// Runs an event loop, as the program's own, until pred holds or timeoutMs has passed.
// Unlike processing pending events from the test's body, a running loop also deletes
// what was deleted later outside any loop.
bool RunLoopUntil(const std::function<bool()>& pred, int timeoutMs = 3000) {
  // The condition is polled every millisecond from inside the loop. The timeout is tied to the
  // loop object, so when the condition ends the loop early, the pending shot is dropped with it
  // and does not reach a destroyed loop.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (pred()) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return pred();
}

TEST(Timer, FiresOnceItsIntervalHasPassedAndEveryIntervalAfter) {
  Timer timer(nullptr, 100);
  EXPECT_FALSE(timer.Enabled());
  FiringLog log;
  log.Watch(timer);
  log.clock.start();
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  ASSERT_TRUE(RunEventsUntil([&] { return log.times.size() >= 3; }));
  EXPECT_GE(log.times[0], 100);
  EXPECT_LT(log.times[0], 100 + kLateMs);
  // The third firing comes no sooner than three intervals after enabling, 3 x 100 ms. Only the
  // first firing has an upper limit, since lateness may add up on a busy machine.
  EXPECT_GE(log.times[2], 300);
}

TEST(Timer, EnablingAgainStartsAFullInterval) {
  Timer timer(nullptr, 200);
  FiringLog log;
  log.Watch(timer);
  log.clock.start();
  timer.SetEnabled(true);
  RunEventsFor(120);
  // Nothing may have fired yet, or the first entry below would belong to the interval that
  // enabling again is meant to replace.
  ASSERT_TRUE(log.times.empty());
  timer.SetEnabled(true);
  ASSERT_TRUE(RunEventsUntil([&] { return !log.times.empty(); }));
  // The restarted interval ends at 120 + 200 = 320 ms at the earliest; had the first one gone on,
  // it would have ended at 200.
  EXPECT_GE(log.times[0], 120 + 200) << "the first interval went on after enabling again";
}

TEST(Timer, ChangingTheIntervalWhileEnabledStartsAFullInterval) {
  Timer timer(nullptr, 200);
  FiringLog log;
  log.Watch(timer);
  log.clock.start();
  timer.SetEnabled(true);
  RunEventsFor(100);
  timer.SetInterval(150);
  ASSERT_TRUE(RunEventsUntil([&] { return !log.times.empty(); }));
  // 250 ms tells the full new interval from both mistakes: the old interval going on would fire at
  // 200, and the new one counted from the first enabling at 150.
  EXPECT_GE(log.times[0], 100 + 150);

  // While disabled, a new interval waits for the next enabling.
  timer.SetEnabled(false);
  // Counted after disabling, so firings up to then do not matter. A 10 ms timer wrongly started by
  // SetInterval would fire several times in the 60 ms that follow.
  const size_t fired = log.times.size();
  timer.SetInterval(10);
  RunEventsFor(60);
  EXPECT_EQ(log.times.size(), fired);
  EXPECT_FALSE(timer.Enabled());
}

TEST(Timer, ZeroOrNegativeIntervalFiresAtTheNextTurnOfTheEventLoop) {
  for (int interval : {0, -5}) {
    SCOPED_TRACE(interval);
    Timer timer(nullptr, interval);
    int fired = 0;
    QObject::connect(&timer, &Timer::Fired, [&] { ++fired; });
    timer.SetEnabled(true);
    EXPECT_EQ(fired, 0) << "fired before the event loop turned";
    QCoreApplication::processEvents();
    // At least once, not exactly once, because a timer without a wait may come due again within
    // the same call.
    EXPECT_GE(fired, 1);
    timer.SetEnabled(false);
    const int afterDisable = fired;
    RunEventsFor(20);
    EXPECT_EQ(fired, afterDisable);
  }
}

TEST(Form, ShowModalReturnsAfterUnloadAndTheWindowIsDeletedLater) {
  Probe probe;
  // The QPointer turns null when the window is destroyed, which lets the test tell an unloaded
  // window that still exists from a deleted one.
  QPointer<Form> form = new ProbeForm(probe);
  bool shownModally = false;
  QTimer::singleShot(50, [&] {
    shownModally = form->isVisible() && form->IsShownModally() && form->isModal();
    form->Unload();
    // The second call must do nothing: the unload handler is expected to have run once.
    form->Unload();
  });
  QElapsedTimer elapsed;
  elapsed.start();
  form->ShowModal();
  EXPECT_GE(elapsed.elapsed(), 50);
  EXPECT_TRUE(shownModally);
  EXPECT_EQ(probe.loads, 1);
  EXPECT_EQ(probe.unloads, 1);
  // The caller of ShowModal may still read results from the window after it returns. Fatal,
  // because the lines below use the pointer.
  ASSERT_FALSE(form.isNull()) << "deleted before ShowModal's caller got control back";
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->IsUnloaded());
  EXPECT_FALSE(form->IsShownModally());
  EXPECT_TRUE(RunLoopUntil([&] { return form.isNull(); }));
}

// Three levels of event handling are nested here: the outer loop, the one ShowModal runs, and the
// DoEvents call in the window's own handler. Deletion has to wait until control has left the inner
// two, otherwise the window would vanish under a handler or a ShowModal call still using it.
TEST(Form, ShowModalFromAHandlerDeletesTheWindowBackInTheOuterLoop) {
  Probe probe;
  QPointer<Form> form;
  bool aliveAfterOwnDoEvents = false;
  bool aliveWhenShowModalReturned = false;
  bool returned = false;
  QTimer::singleShot(0, [&] {
    form = new ProbeForm(probe);
    // A handler of the window unloads it and lets events through while still running.
    QTimer::singleShot(30, form, [&] {
      form->Unload();
      DoEvents();
      // DoEvents has just run with the deletion already due, so a null pointer here would mean
      // that the window was destroyed beneath its own running handler.
      aliveAfterOwnDoEvents = !form.isNull();
    });
    form->ShowModal();
    aliveWhenShowModalReturned = !form.isNull();
    returned = true;
  });
  // The outer handler runs inside an event loop, as every handler of the program does.
  ASSERT_TRUE(RunLoopUntil([&] { return returned; }));
  EXPECT_TRUE(aliveAfterOwnDoEvents);
  EXPECT_TRUE(aliveWhenShowModalReturned);
  EXPECT_TRUE(RunLoopUntil([&] { return form.isNull(); }));
  EXPECT_EQ(probe.unloads, 1);
}

TEST(Form, TimersKeepFiringWhileAWindowIsShownModally) {
  Probe probe;
  Timer outside(nullptr, 20);
  int fired = 0;
  QObject::connect(&outside, &Timer::Fired, [&] { ++fired; });
  outside.SetEnabled(true);
  auto* form = new ProbeForm(probe);
  QTimer::singleShot(200, form, [form] { form->Unload(); });
  form->ShowModal();
  // In 200 ms a 20 ms timer can fire about ten times; asking for four leaves room for a slow
  // machine.
  EXPECT_GE(fired, 4);
}

TEST(Form, UnloadFromTheLoadHandlerReturnsWithoutShowing) {
  Probe probe;
  QPointer<ProbeForm> form = new ProbeForm(probe);
  // The unload happens before ShowModal has shown anything. ShowModal has to notice it afterwards,
  // since nothing else in this test would end its wait.
  probe.onLoad = [&] { form->Unload(); };
  QElapsedTimer elapsed;
  elapsed.start();
  form->ShowModal();
  EXPECT_LT(elapsed.elapsed(), 1000);
  EXPECT_EQ(probe.loads, 1);
  EXPECT_EQ(probe.unloads, 1);
  EXPECT_EQ(probe.shows, 0);
  EXPECT_TRUE(RunLoopUntil([&] { return form.isNull(); }));
}

TEST(Form, LoadRunsTheLoadHandlerOnce) {
  Probe probe;
  auto* form = new ProbeForm(probe);
  form->Load();
  form->Load();
  EXPECT_EQ(probe.loads, 1);
  EXPECT_EQ(probe.shows, 0) << "Load does not show the window";
  QTimer::singleShot(20, form, [form] { form->Unload(); });
  // Showing a window that is already loaded must not run the load handler a second time.
  form->ShowModal();
  EXPECT_EQ(probe.loads, 1);
  EXPECT_EQ(probe.shows, 1);
  RunEventsFor(10);
}

// A close request as the window manager sends it (through the window), and as
// QWidget::close() makes it.
TEST(Form, WindowManagerCloseUnloadsOnlyAWindowWithAControlBox) {
  // Each request is tried with a window that closes from its frame and one that does not, four
  // runs in all. The state is read right after the request, so the close has to take effect before
  // the request returns.
  const std::pair<const char*, std::function<void(Form&)>> requests[] = {
      {"window close", [](Form& form) { form.windowHandle()->close(); }},
      {"widget close", [](Form& form) { form.close(); }},
  };
  for (bool closesFromFrame : {true, false}) {
    for (const auto& [name, request] : requests) {
      SCOPED_TRACE(testing::Message() << name << ", closes from frame " << closesFromFrame);
      Probe probe;
      QPointer<Form> form = new ProbeForm(probe, closesFromFrame);
      bool visibleAfterClose = false;
      bool unloadedByClose = false;
      QTimer::singleShot(30, form, [&] {
        request(*form);
        visibleAfterClose = form->isVisible();
        unloadedByClose = form->IsUnloaded();
        // Ends ShowModal for the window that refused to close. For one already unloaded it changes
        // nothing, so the unload count is 1 either way.
        QTimer::singleShot(50, form, [&] { form->Unload(); });
      });
      form->ShowModal();
      EXPECT_EQ(probe.unloads, 1);
      EXPECT_EQ(unloadedByClose, closesFromFrame);
      EXPECT_EQ(visibleAfterClose, !closesFromFrame);
      EXPECT_TRUE(RunLoopUntil([&] { return form.isNull(); }));
    }
  }
}

TEST(Form, WaitUntilUnloadedWaitsWithEventsRunning) {
  Probe probe;
  QPointer<Form> form = new ProbeForm(probe);
  form->Load();
  form->show();
  int ticks = 0;
  Timer ticker(nullptr, 10);
  QObject::connect(&ticker, &Timer::Fired, [&] { ++ticks; });
  ticker.SetEnabled(true);
  QTimer::singleShot(100, [&] { form->Unload(); });
  QElapsedTimer elapsed;
  elapsed.start();
  // The window is shown without ShowModal, so this call alone keeps events running until the
  // unload at 100 ms; the 10 ms ticker shows that it does.
  WaitUntilUnloaded(form);
  EXPECT_GE(elapsed.elapsed(), 100);
  EXPECT_EQ(probe.unloads, 1);
  EXPECT_GE(ticks, 3) << "events did not run while waiting";
  EXPECT_TRUE(RunLoopUntil([&] { return form.isNull(); })) << "an unloaded window stayed";
}

TEST(Form, WaitUntilUnloadedReturnsAtOnceForAnUnloadedOrMissingWindow) {
  QElapsedTimer elapsed;
  elapsed.start();
  WaitUntilUnloaded(nullptr);

  Probe probe;
  QPointer<Form> form = new ProbeForm(probe);
  form->Unload();
  // Here the window is unloaded but not necessarily deleted yet; after the loop below, the same
  // call is made with the pointer gone null.
  WaitUntilUnloaded(form);
  EXPECT_LT(elapsed.elapsed(), 500);
  EXPECT_TRUE(RunLoopUntil([&] { return form.isNull(); }));
  WaitUntilUnloaded(form);

  // A window deleted without an unload ends the wait too.
  QPointer<Form> deleted = new ProbeForm(probe);
  deleted->show();
  // Destroyed directly, with no Unload before it, so the wait must notice the window's
  // disappearance as well as its unload.
  QTimer::singleShot(30, [&] { delete deleted.data(); });
  WaitUntilUnloaded(deleted);
  EXPECT_TRUE(deleted.isNull());
}

TEST(Form, KeyPreviewPassesKeysToKeyDownOnlyWhileOn) {
  Probe probe;
  auto* form = new ProbeForm(probe);
  form->Load();
  form->show();
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_TRUE(probe.keys.empty()) << "KeyDown raised with key preview off";

  form->SetKeyPreview(true);
  QTest::keyClick(form, Qt::Key_Return);
  QTest::keyClick(form, Qt::Key_Space);
  QTest::keyClick(form, Qt::Key_A);
  EXPECT_EQ(probe.keys, (std::vector<int>{kKeyEnter, kKeySpace, 'A'}));

  // A discarded key is taken by the window.
  QKeyEvent discarded(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
  // A new event starts out accepted. Ignoring it first makes the check below meaningful: only the
  // window's handling of the discarded key can have accepted it.
  discarded.ignore();
  QCoreApplication::sendEvent(form, &discarded);
  EXPECT_TRUE(discarded.isAccepted());

  form->SetKeyPreview(false);
  probe.keys.clear();
  QTest::keyClick(form, Qt::Key_Return);
  EXPECT_TRUE(probe.keys.empty());
  form->Unload();
  RunEventsFor(10);
}

// Return and the keypad's Enter share code 13, letters give their capital's code with or without
// Shift, and F1, Left and Shift itself give 0. The events carry no text, so the code must come
// from the key alone.
TEST(KeyCodes, KeysAsTheWindowsHandlersSeeThem) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int code;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, 13}, {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Space, Qt::NoModifier, 32},  {Qt::Key_Space, Qt::ShiftModifier, 32},
      {Qt::Key_Escape, Qt::NoModifier, 27}, {Qt::Key_Backspace, Qt::NoModifier, 8},
      {Qt::Key_Tab, Qt::NoModifier, 9},     {Qt::Key_A, Qt::NoModifier, 'A'},
      {Qt::Key_Z, Qt::ShiftModifier, 'Z'},  {Qt::Key_0, Qt::NoModifier, '0'},
      {Qt::Key_9, Qt::NoModifier, '9'},     {Qt::Key_F1, Qt::NoModifier, 0},
      {Qt::Key_Left, Qt::NoModifier, 0},    {Qt::Key_Shift, Qt::ShiftModifier, 0},
  };
  for (const auto& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(KeyCodeOf(event), c.code) << QKeySequence(c.key).toString().toStdString();
  }
}

// A pixel is 15 twips here: 1500 twips are 100 pixels and 3000 are 200. Both values are multiples
// of 15, so they come back without rounding.
TEST(Form, PositionInTwips) {
  Probe probe;
  auto* form = new ProbeForm(probe);
  form->SetLeftTwips(1500);
  form->SetTopTwips(3000);
  EXPECT_EQ(form->x(), 100);
  EXPECT_EQ(form->y(), 200);
  EXPECT_EQ(form->LeftTwips(), 1500);
  EXPECT_EQ(form->TopTwips(), 3000);
  EXPECT_EQ(form->size(), QSize(ProbeForm::kWidth, ProbeForm::kHeight));
  EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the player can resize the window";
  // The window was neither loaded nor shown, so it is deleted directly and not through Unload.
  delete form;
}

TEST(Events, DoEventsRunsWhatIsQueuedAndDueTimers) {
  int posted = 0;
  int timed = 0;
  QMetaObject::invokeMethod(
      qApp, [&] { ++posted; }, Qt::QueuedConnection);
  QTimer::singleShot(0, [&] { ++timed; });
  // A single call has to run both the queued call and the timer that is already due.
  DoEvents();
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(timed, 1);
}

TEST(Events, SleepBlocksAndLetsNothingRun) {
  int ran = 0;
  QTimer::singleShot(0, [&] { ++ran; });
  QElapsedTimer elapsed;
  elapsed.start();
  Sleep(120);
  EXPECT_GE(elapsed.elapsed(), 120);
  EXPECT_LT(elapsed.elapsed(), 120 + 1000);
  // The zero timer was due during the whole sleep, so a Sleep that processed events would have run
  // it.
  EXPECT_EQ(ran, 0);
  elapsed.restart();
  Sleep(0);
  // A negative time returns at once, like zero.
  Sleep(-10);
  EXPECT_LT(elapsed.elapsed(), 50);
  DoEvents();
  // The timer was only held back by the sleep, not lost: the first DoEvents runs it.
  EXPECT_EQ(ran, 1);
}

TEST(ProgramInfo, ProgramFolderAndVersionRecord) {
  const QString folder = AppPath();
  // Without a slash at the end, a caller joining a file name to the folder has to add one.
  EXPECT_FALSE(folder.endsWith(u'/'));
  EXPECT_EQ(folder, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
  const VersionRecord version = AppVersion();
  EXPECT_EQ(version.major, 1);
  EXPECT_EQ(version.minor, 1);
  EXPECT_EQ(version.revision, 0);
}

}  // namespace

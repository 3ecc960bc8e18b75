/*
 * Builds the login screen and runs it from one repeating timer. Return in the password line leads
 * to passwordEntered(), which emits tryLogin() with the text. A refusal is shown through
 * setDenialLabel(), and tick() counts down its remaining time while it also redraws the clock.
 * grabInput() and releaseInput() form a pair around the time the password line holds the keyboard.
 */
#include "ui/loginwidget.h"

#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QResizeEvent>
#include <QSysInfo>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPasswordLength = 16;
constexpr int kTextPointSize = 14;
constexpr int kClockPointSize = 64;

// The platform the program was built for, named in the version header.
QString platformName()
{
#if defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Win32");
#else
    // On other platforms the name is asked for at run time, so it is the kernel's own spelling,
    // such as "darwin".
    return QSysInfo::kernelType();
#endif
}

QFrame *boxFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    return frame;
}

FlatTextLabel *plainLabel(const QString &text, const QPalette &palette, QPalette::ColorRole back,
                          QPalette::ColorRole fore, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setBackBrush(palette.brush(QPalette::Active, back));
    label->setForeBrush(palette.brush(QPalette::Active, fore));
    label->setFrame(0);
    label->setPointSize(kTextPointSize);
    return label;
}

} // namespace

LoginWidget::LoginWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , timeSource([] { return QDateTime::currentDateTime(); })
{
    // Registers the compiled-in resources explicitly, which Qt needs when they are linked from a
    // static library. It has to come before the logo pixmap is loaded below.
    Q_INIT_RESOURCE(screens);
    setBackgroundRole(QPalette::Shadow);
    setForegroundRole(QPalette::Window);
    setAutoFillBackground(true);
    const QPalette pal = palette();

    passwordEdit = new QLineEdit(this);
    passwordEdit->setFrame(false);
    passwordEdit->setEchoMode(QLineEdit::Password);
    QFont passwordFont = passwordEdit->font();
    passwordFont.setWeight(QFont::Bold);
    passwordFont.setPointSize(kTextPointSize);
    passwordEdit->setFont(passwordFont);
    passwordEdit->resize(QFontMetrics(passwordFont).horizontalAdvance(QStringLiteral("********")),
                         passwordEdit->height());
    // Longer input is cut at this length, so tryLogin() carries at most 16 characters.
    passwordEdit->setMaxLength(kMaxPasswordLength);
    passwordEdit->setAcceptDrops(false);
    passwordEdit->setFocusPolicy(Qt::StrongFocus);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &LoginWidget::passwordEntered);

    denialLabel = plainLabel(QString(), pal, QPalette::Shadow, QPalette::Base, this);

    // Both texts are put together once, so the application version must be set before this widget
    // is created. __DATE__ is the day this source was compiled, not the day the program was
    // linked.
    versionLabel = new DblVTextLabel(
        QStringLiteral("%1 (%2)").arg(QCoreApplication::applicationVersion(), QStringLiteral(__DATE__)),
        QStringLiteral("%1 version").arg(platformName()), this);
    versionLabel->setAlignments(1, 1);
    versionLabel->setPaletteRoles(QPalette::Shadow, QPalette::Base);
    versionLabel->setHeaderPaletteRoles(QPalette::Shadow, QPalette::Base);
    versionLabel->setFrame(0);
    versionLabel->setLabelPointSize(kTextPointSize);
    versionLabel->setHeaderPointSize(kTextPointSize);
    versionLabel->setLabelBold(true);

    clockLabel = plainLabel(QStringLiteral("00:00"), pal, QPalette::Shadow, QPalette::Window, this);
    clockLabel->setBold(true);
    clockLabel->setPointSize(kClockPointSize);

    footerLabel = plainLabel(tr("Tessaro Vendra"), pal, QPalette::Shadow, QPalette::Base, this);
    footerLabel->setBold(true);

    titleLabel = plainLabel(tr("Рабочее место кассира"), pal, QPalette::Window, QPalette::Mid, this);

    logoLabel = new QLabel(this);
    logoLabel->setPixmap(QPixmap(QStringLiteral(":/resources/pos150_100.png")));
    logoLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    logoLabel->setAlignment(Qt::AlignCenter);

    auto *main = new QVBoxLayout(this);

    QFrame *top = boxFrame(this);
    auto *topRow = new QHBoxLayout(top);
    auto *entry = new QVBoxLayout;
    entry->addWidget(passwordEdit);
    entry->addWidget(denialLabel);
    entry->addStretch(2);
    topRow->addLayout(entry, 0);
    topRow->addWidget(versionLabel, 1);
    main->addWidget(top);

    // The only stretch in the main column: spare height goes to the clock, while the two frames
    // keep what their contents ask for.
    main->addWidget(clockLabel, 1);

    QFrame *bottom = boxFrame(this);
    auto *bottomColumn = new QVBoxLayout(bottom);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(logoLabel);
    logoRow->addWidget(footerLabel);
    bottomColumn->addLayout(logoRow);
    bottomColumn->addWidget(titleLabel);
    main->addWidget(bottom);

    // Replaces the "00:00" placeholder at once; the first timer step comes only a second later.
    showTime();
    clockTimerId = startTimer(TICK_MS);
}

// The grab sends key presses to the password line even when another widget has the focus, so
// releaseInput() must be called before another screen can be typed into.
void LoginWidget::grabInput()
{
    passwordEdit->setFocus(Qt::OtherFocusReason);
    passwordEdit->grabKeyboard();
}

void LoginWidget::releaseInput()
{
    passwordEdit->releaseKeyboard();
}

void LoginWidget::clearPassword()
{
    passwordEdit->clear();
}

void LoginWidget::setTimeSource(TimeSource source)
{
    // Calling an empty std::function throws, so an empty source is replaced by the system clock
    // and showTime() can call timeSource without a check.
    timeSource = source ? std::move(source) : TimeSource([] { return QDateTime::currentDateTime(); });
    showTime();
}

// An empty line is not a login attempt. The text is copied first and the line is cleared after the
// signal, so the password does not stay on the screen whatever the receiver decides.
void LoginWidget::passwordEntered()
{
    const QString password = passwordEdit->text();
    if (password.isEmpty())
        return;
    emit tryLogin(password);
    passwordEdit->clear();
}

// showtime is in milliseconds. With 0 or less tick() never touches the text, which then stays
// until the next call. A new refusal replaces both the text and the time left of the previous one.
void LoginWidget::setDenialLabel(QString text, int showtime)
{
    denialLabel->setText(text);
    denialTimeLeft = showtime;
    passwordEdit->clear();
}

void LoginWidget::showTime()
{
    clockLabel->setText(timeSource().toString(QStringLiteral("hh:mm")));
}

void LoginWidget::tick()
{
    showTime();
    if (denialTimeLeft > 0) {
        // Decided before the subtraction, so the time left ends at exactly 0. With 3000 the steps
        // leave 2000, then 1000, and the third one clears the text. The timer is not restarted for
        // a refusal, so the first step may come early and 3000 means between two and three
        // seconds.
        const bool expires = denialTimeLeft <= TICK_MS;
        denialTimeLeft -= TICK_MS;
        if (expires) {
            denialTimeLeft = 0;
            denialLabel->setText(QString());
        }
    }
}

void LoginWidget::timerEvent(QTimerEvent *event)
{
    // Only the clock's own timer drives tick(); any other timer id goes to the base class.
    if (event->timerId() == clockTimerId)
        tick();
    else
        QWidget::timerEvent(event);
}

void LoginWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The digits follow the window: a height of 600 gives 150 points. Heights below 4 divide to 0,
    // which is no valid font size, so the previous size stays.
    const int size = event->size().height() / 4;
    if (size > 0)
        clockLabel->setPointSize(size);
}

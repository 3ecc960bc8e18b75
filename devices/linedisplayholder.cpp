#include "devices/linedisplayholder.h"

#include "devices/filedisplay.h"
#include "devices/serialdisplay.h"
#include "devices/usbhiddisplay.h"

namespace {

enum class Kind { File, Serial, UsbHid };

struct TypeRow
{
    const char *type;
    Kind kind;
    const char *model; // nullptr: none set at once
};

const TypeRow kTypes[] = {
    {"FILE", Kind::File, nullptr},
    {"SERIAL", Kind::Serial, nullptr},
    {"USBHID", Kind::UsbHid, nullptr},
    {"POSIFLEXUSB", Kind::UsbHid, "PD_2604"},
    {"FIRICH_FV2029", Kind::Serial, "FV_2029"},
    {"CD_7220", Kind::Serial, "CD_7220"},
    {"NCR_5975", Kind::Serial, "NCR_5975"},
    {"PD_2200", Kind::Serial, "PD_2200"},
    {"IBM", Kind::Serial, "IBM"},
    {"ZK2W", Kind::Serial, "ZK2W"},
};

std::unique_ptr<AbstractLineDisplay> makeDisplay(Kind kind)
{
    switch (kind) {
    case Kind::File: return std::make_unique<file::Display>();
    case Kind::Serial: return std::make_unique<serial::Display>();
    case Kind::UsbHid: return std::make_unique<usbhid::Display>();
    }
    return nullptr;
}

} // namespace

LineDisplayHolder::LineDisplayHolder() = default;
LineDisplayHolder::~LineDisplayHolder() = default;

bool LineDisplayHolder::createLineDisplay(const QString &type)
{
    m_display.reset();
    for (const TypeRow &row : kTypes) {
        if (type != QLatin1String(row.type))
            continue;
        m_display = makeDisplay(row.kind);
        if (row.model)
            m_display->setModel(QString::fromLatin1(row.model));
        break;
    }
    return m_display != nullptr;
}

void LineDisplayHolder::setDisplay(std::unique_ptr<AbstractLineDisplay> display)
{
    m_display = std::move(display);
}

bool LineDisplayHolder::open(const QString &device)
{
    return m_display && m_display->open(device);
}

bool LineDisplayHolder::setModel(const QString &model)
{
    return m_display && m_display->setModel(model);
}

bool LineDisplayHolder::setCodec(const QString &name)
{
    return forward([&](AbstractLineDisplay &d) { d.setCodec(name); });
}

bool LineDisplayHolder::setInitSequence(const QString &hex)
{
    return forward([&](AbstractLineDisplay &d) { d.setInitSequence(hex); });
}

bool LineDisplayHolder::setClearSequence(const QString &hex)
{
    return forward([&](AbstractLineDisplay &d) { d.setClearSequence(hex); });
}

bool LineDisplayHolder::setLinesNumber(int n)
{
    return forward([&](AbstractLineDisplay &d) { d.setLinesNumber(n); });
}

bool LineDisplayHolder::setCharactersPerLine(int n)
{
    return forward([&](AbstractLineDisplay &d) { d.setCharactersPerLine(n); });
}

bool LineDisplayHolder::setBaudRate(int speed)
{
    return forward([&](AbstractLineDisplay &d) { d.setBaudRate(speed); });
}

bool LineDisplayHolder::setMode(const QString &text)
{
    return forward([&](AbstractLineDisplay &d) { d.setMode(text); });
}

bool LineDisplayHolder::setTimeout(int ms)
{
    return forward([&](AbstractLineDisplay &d) { d.setTimeout(ms); });
}

int LineDisplayHolder::displayState() const
{
    return m_display ? m_display->charactersPerLine() : 0;
}

qint64 LineDisplayHolder::showLine(const QString &text)
{
    return m_display ? m_display->showLines(QStringList{text}) : 0;
}

qint64 LineDisplayHolder::showLines(const QString &first, const QString &second)
{
    return m_display ? m_display->showLines(QStringList{first, second}) : 0;
}

/*
 * Drives a line display over USB HID, sending fixed-length output reports. setModel() supplies the
 * identifiers, the report length and the init sequence, so it must come before open(). Both open()
 * and write() cut their bytes into reports and pass them to sendReport(), which drops the device
 * on a refusal; m_device is null whenever the display is closed.
 */
#include "devices/usbhiddisplay.h"

#include "core/logwriter.h"
#include "platform/hiddevice.h"

namespace usbhid {

namespace {

const QString kCategory = QStringLiteral("LineDisplay");
// A line report: report number 0, seven data bytes.
constexpr char kLineReport = 0x07;
constexpr int kLineReportData = 7;
constexpr int kLineReports = 3;

} // namespace

// Constructor and destructor are defined here because the header only declares HidDevice, and
// unique_ptr needs the full type to delete it.
Display::Display() = default;
Display::~Display() = default;

bool Display::open(const QString &device)
{
    const QString source = QStringLiteral("usbhid::Display::open");
    // The old device is released first, so a failed open() leaves the display closed.
    m_device.reset();
    // Identifiers 0 name no display, and a length 0 holds no report.
    if (m_vendorId == 0 || m_productId == 0 || m_reportLength <= 0) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("No USB display identifiers for this model (%1:%2, report length %3)")
                       .arg(m_vendorId, 4, 16, QLatin1Char('0'))
                       .arg(m_productId, 4, 16, QLatin1Char('0'))
                       .arg(m_reportLength),
                   source);
        return false;
    }
    m_device = platform::hidDevices().open(m_vendorId, m_productId);
    if (!m_device)
        return false;
    setOpened(device);
    const QByteArray init = initSequence();
    // Each report must have the full length, so the last is filled up with zeros: 23 bytes at
    // length 9 go out as 9, 9, and 5 plus four zeros.
    for (int at = 0; at < init.size(); at += m_reportLength) {
        QByteArray report = init.mid(at, m_reportLength);
        report.append(QByteArray(m_reportLength - report.size(), '\0'));
        // sendReport() has already reset m_device, so the loop must not go on.
        if (sendReport(report, source) < 0)
            return false;
    }
    return true;
}

bool Display::setModel(const QString &model)
{
    // Identifiers and report length are left alone; on a fresh object they are 0, and open() then
    // refuses.
    if (model == QLatin1String("CUSTOM")) {
        m_model = Custom;
        return true;
    }
    if (model == QLatin1String("PD_2604")) {
        m_model = PD_2604;
        m_vendorId = 0x0D3A;
        m_productId = 0x0200;
        m_reportLength = 9;
        setInitSequence(QStringLiteral("00 02 1b 40 00 00 00 00 00 00 03 1b 52 0c 00 00 00 00 00 03 1b 74 06"));
        return true;
    }
    m_model = UnknownModel;
    return false;
}

qint64 Display::write(const QByteArray &bytes)
{
    if (!m_device)
        return -1;
    const QString source = QStringLiteral("usbhid::Display::write");
    int result = -1;
    // Room for two leading bytes and seven data bytes, even if the model's reports are shorter.
    const int length = qMax(m_reportLength, 2 + kLineReportData);
    for (int i = 0; i < kLineReports; ++i) {
        QByteArray report(length, '\0');
        report[1] = kLineReport;
        // Past the end of the text mid() is empty, and the report still goes out, all zeros after
        // its second byte. Ten bytes are sent as 7, 3 and 0; bytes after the 21st are ignored.
        const QByteArray data = bytes.mid(i * kLineReportData, kLineReportData);
        report.replace(2, data.size(), data);
        result = sendReport(report, source);
        if (result < 0)
            break;
    }
    return result;
}

// Needs an open device. After a negative result m_device is null, and callers must stop using it.
int Display::sendReport(const QByteArray &report, const QString &source)
{
    const int result = m_device->write(report);
    if (result < 0) {
        m_device.reset(); // the device hung up: closed, opened again for the next lines
        setLost(source, QStringLiteral("report refused (%1)").arg(result));
    }
    return result;
}

} // namespace usbhid

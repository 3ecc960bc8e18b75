/*
 * Carries the loyalty service's calls over a gSOAP proxy and turns its answers into plain records.
 * A call copies and traces its request, then hands run() a lambda that builds the wire form in the
 * proxy's soap context, sends it and passes the answer to finishCall(). There the transport code,
 * the result element and the service block are checked in turn before the caller's record is
 * replaced. The outcome is Success, TransportError or CheckError, with the text for a failure in
 * m_lastError. setUrl() comes first, as it makes the proxy and resets the waits.
 */
#include "loyalty/client.h"

#include "loyalty/soapproxy.h"
#include "loyalty/wireforms.h"

#include "soap/callfailure.h"
#include "soap/soapsizelimit.h"

#include "platform/rootcertificates.h"

#include "core/logexcerpt.h"
#include "core/logwriter.h"

#include <QCoreApplication>

namespace loyalty {

namespace {

const QString kCategory = QStringLiteral("LoyaltyModule");

// The waits of a new proxy, until the settings' setters run.
const soapservices::CallDeadline::Limits kProxyLimits{30000, 10000, 10000};
// The settings' defaults; a wait set to 0 counts with these in the deadline.
const soapservices::CallDeadline::Limits kSettingDefaults{5000, 5000, 8000};

using wire::fromText;
using wire::missing;

// Goods and gift-card codes: their decimal reading, 0 for a text that is
// no number.
LONG64 codeNumber(const QString &code)
{
    // The whole text must be a decimal number within 64 bits: "00123" gives 123, while "12a", an
    // empty text or an overflow gives 0. Callers send the item with that 0 and do not drop it.
    bool ok = false;
    const qlonglong value = code.toLongLong(&ok);
    return ok ? value : 0;
}

// An empty number still makes a card element, with an empty CardTemplate, so DiscountCard is
// present in a request even when no card was given.
lx__CardDto *card(struct soap *soap, const QString &number)
{
    auto *dto = soap_new_lx__CardDto(soap);
    dto->CardTemplate = wire::text(soap, number);
    return dto;
}

// The two members every request begins with.
template <typename Dto>
void fillHead(struct soap *soap, const BaseObject &record, const Client::Version &version, Dto *dto)
{
    // Without infos the member stays unset and no empty array is built. Otherwise the items go out
    // in key order, as the map keeps them.
    if (!record.additionalInfo.isEmpty()) {
        auto *infos = soap_new_lx__ArrayOfAdditionalInfoDto(soap);
        for (auto it = record.additionalInfo.constBegin(); it != record.additionalInfo.constEnd(); ++it) {
            auto *item = soap_new_lx__AdditionalInfoDto(soap);
            item->Key = wire::text(soap, it.key());
            item->Value = wire::text(soap, it.value());
            infos->AdditionalInfoDto.push_back(item);
        }
        dto->AdditionalInfos = infos;
    }
    // These are the numbers that checkResponse() later holds the server's major and minor against,
    // so setVersion() changes both what is sent and what is accepted.
    auto *client = soap_new_lx__ClientDto(soap);
    client->Version = soap_new_lx__VersionDto(soap);
    client->Version->Build = version.build;
    client->Version->Major = version.major;
    client->Version->Minor = version.minor;
    client->Version->Revision = version.revision;
    dto->Client = client;
}

// The six members that the points queries share.
template <typename Query, typename Record>
void fillPointQuery(struct soap *soap, const Record &r, const std::string &deviceGuid, Query *q)
{
    // Record may be any type with these member names; the available-points, try-to-pay and commit
    // requests fit. The device id comes as a parameter because this free function has no access to
    // the client's members.
    q->ChequeAmount = r.chequeAmount.value();
    q->ChequeNum = wire::text(soap, r.chequeNum);
    q->Date = wire::text(soap, wire::dateText(r.date));
    q->DeviceGuid = soap_new_std__string(soap);
    *q->DeviceGuid = deviceGuid;
    q->DiscountAmount = r.discountAmount.value();
    q->DiscountCard = card(soap, r.discountCard);
}

// The ping answer is treated as having no validations. For this type the plain overload wins over
// the template below, so finishCall() can serve ping with the same code as the other calls.
const lx__ArrayOfValidationDto *validationsOf(const lx__PingResponseDto &) { return nullptr; }
template <typename Dto>
const lx__ArrayOfValidationDto *validationsOf(const Dto &dto)
{
    return dto.Validations;
}

} // namespace

QString Client::Version::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}

Client::Client()
{
    setVersion(2, 1, 3, 0);
}

Client::~Client() = default;

void Client::setVersion(qint32 major, qint32 minor, qint32 build, qint32 revision)
{
    m_version = Version{major, minor, build, revision};
}

// May be called again for another address: the old proxy is dropped, and the abort, deadline and
// size guards are attached to the new one's context. Without that they would stay tied to a
// context that is gone.
void Client::setUrl(const QString &url)
{
    // The bytes are kept in a member, so the pointer given to the proxy outlives this call.
    // SOAP_C_UTFSTRING makes gSOAP treat std::string as UTF-8, which is what toStdString() yields.
    m_endpoint = url.toUtf8();
    m_proxy.reset(new SoapProxy(m_endpoint.constData(), SOAP_XML_STRICT | SOAP_C_UTFSTRING));
    struct soap *soap = m_proxy->soap;
    m_abort.attach(soap);
    m_deadline.attach(soap);
    soapservices::SoapSizeLimit::apply(soap, soapservices::kMaxAnswerBytes);
    // Waits set earlier are lost here, so the timeout setters must run after setUrl().
    m_limits = kProxyLimits;
    applyLimits();
    // The scheme is compared without regard to case, so "HTTPS:" gets the TLS setup too; for other
    // schemes it is not attached.
    if (url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
        // The process's roots, taken when the first call sets up TLS.
        m_tls.attach(soap, &platform::systemRootCertificates);
    }
}

// The id is held twice: as UTF-8 bytes for the queries and inside the receipt for the gift-card
// calls. Both must change together. setChequeInfo() leaves the receipt's copy alone, so the two
// setters may run in either order.
void Client::setDeviceGuid(const QString &guid)
{
    m_deviceGuid = guid.toUtf8();
    m_chequeInfo.deviceGuid = guid;
}

// Changes one of the three waits and passes the whole set on, so the other two keep their present
// values.
void Client::setConnTimeout(int ms)
{
    m_limits.connectMs = ms;
    applyLimits();
}

void Client::setSendTimeout(int ms)
{
    m_limits.sendMs = ms;
    applyLimits();
}

void Client::setRecvTimeout(int ms)
{
    m_limits.receiveMs = ms;
    applyLimits();
}

void Client::applyLimits()
{
    // Before setUrl() there is no context to limit; the value is merely stored, and setUrl() then
    // overwrites it.
    if (m_proxy)
        m_deadline.setLimits(m_limits, kSettingDefaults);
}

// Sets the receipt for the gift-card overloads that take none. The number travels as decimal text
// in ChequeIdd, the id in ChequeGuid.
void Client::setChequeInfo(uint number, const QString &id, const QDateTime &date)
{
    m_chequeInfo.chequeIdd = QString::number(number);
    m_chequeInfo.chequeGuid = id;
    m_chequeInfo.date = date;
}

void Client::closeSocket()
{
    // Acts on the context that setUrl() attached; run() arms m_abort anew before a call.
    m_abort.abort();
}

// Success leaves m_lastError as it was, so that text has meaning only after a failed call. A
// failure is read from the soap context, so this must run before run() clears it. The deadline is
// asked as well, so that its own expiry can be told apart from other transport errors. The log
// line adds an excerpt of the detail that the message leaves out.
int Client::checkSoapResult(int code)
{
    if (code == SOAP_OK)
        return Success;
    const auto failure = soapservices::CallFailure::of(m_proxy->soap, code, m_deadline.timedOut());
    m_lastError = failure.message(QCoreApplication::translate("loyalty::Client", "лояльности"));
    logMessage(kCategory, LOG_WARN, QStringLiteral("%1 (%2)").arg(m_lastError, misc::logExcerpt(failure.detail())),
               QStringLiteral("loyalty::Client::checkSoapResult"));
    return TransportError;
}

// Records the service block and validations first and judges them afterwards, so the stored
// details are complete even when the answer is refused. The first failing test decides the error:
// missing block or version, version mismatch, exception message, validations.
int Client::checkResponse(const lx__ServiceDto *service, const lx__ArrayOfValidationDto *validations)
{
    // Cleared before anything is read, so nothing of the previous answer remains when this one
    // lacks a block.
    m_service = ServiceInfo();
    m_validations.clear();
    if (service) {
        if (service->Version) {
            const lx__VersionDto &v = *service->Version;
            m_service.version = Version{v.Major, v.Minor, v.Build, v.Revision};
        }
        // The flag tells an absent message from an empty one: an exception message that is present
        // but empty still fails the call below.
        m_service.hasExceptionMessage = service->ExceptionMessage != nullptr;
        m_service.exceptionMessage = fromText(service->ExceptionMessage);
    }
    if (validations) {
        for (const lx__ValidationDto *item : validations->ValidationDto) {
            // A null item is kept as a default entry, so the list matches the answer's count and
            // the call is still refused.
            Validation v;
            if (item) {
                v.code = item->Code;
                v.isCodeExists = item->IsCodeExists;
                v.level = item->Level;
                v.hasNote = item->Note != nullptr;
                v.note = fromText(item->Note);
                v.hasText = item->Text != nullptr;
                v.text = fromText(item->Text);
            }
            m_validations.append(v);
        }
    }
    if (!service || !service->Version) {
        m_lastError = missing(service ? "Service.Version" : "Service");
        return CheckError;
    }
    if (m_service.version.major != m_version.major || m_service.version.minor != m_version.minor) {
        m_lastError = QCoreApplication::translate("QObject", "Несовместимая версия сервера: %1, ожидается %2")
                          .arg(m_service.version.toString(), m_version.toString());
        return CheckError;
    }
    if (m_service.hasExceptionMessage) {
        m_lastError = m_service.exceptionMessage;
        return CheckError;
    }
    // A single validation is enough to fail the call, whatever its level or code.
    if (m_validations.isEmpty())
        return Success;
    QString text;
    // One line per validation, the note in brackets: text "A" with note "b", then text "C", gives
    // "A (b)", a line break and "C". An entry with neither leaves its line empty.
    for (int i = 0; i < m_validations.size(); ++i) {
        const Validation &v = m_validations[i];
        if (i > 0)
            text += QLatin1Char('\n');
        if (v.hasText)
            text += v.text;
        if (v.hasNote)
            text += QStringLiteral(" (%1)").arg(v.note);
    }
    m_lastError = text;
    return CheckError;
}

// Runs one exchange and owns the lifetime of its wire objects. The lambda must finish with the
// answer before it returns, since the request and answer data in the context are freed right
// after; its result is handed on unchanged.
template <typename Call>
int Client::run(Call &&call)
{
    // Without an address nothing is sent, and the caller sees the same code as for a broken
    // connection.
    if (m_endpoint.isEmpty() || !m_proxy) {
        m_lastError = QStringLiteral("Не задан адрес сервиса лояльности");
        return TransportError;
    }
    // Both guards are armed per call, before the request is built, so building it falls within the
    // armed span.
    m_abort.arm();
    m_deadline.arm();
    struct soap *soap = m_proxy->soap;
    const int result = call(soap);
    // soap_destroy() deletes the C++ objects of the context and soap_end() then frees its
    // remaining data; gSOAP needs them in this order. The proxy itself stays for the next call.
    soap_destroy(soap);
    soap_end(soap);
    return result;
}

namespace {

// The end of every call: the transport, the answer's result element, its
// service block, then the record filled from it.
template <typename ResultDto, typename Record>
int finishCall(Client &client, int soapCode, const ResultDto *result, const char *resultName, Record &response,
               QString *lastError)
{
    // Transport comes first, because the answer's pointers mean something only after a successful
    // exchange. checkSoapResult() and checkResponse() set the error text themselves; the other
    // failures write it through lastError.
    int r = client.checkSoapResult(soapCode);
    if (r != Client::Success)
        return r;
    if (!result) {
        *lastError = missing(resultName);
        return Client::CheckError;
    }
    r = client.checkResponse(result->Service, validationsOf(*result));
    if (r != Client::Success)
        return r;
    // The answer is read into a copy and assigned only on success, so a half-read answer does not
    // reach the caller. The copy starts from the caller's record, so what fromDto() does not touch
    // keeps its value.
    Record filled = response;
    QString error;
    if (!filled.fromDto(*result, &error)) {
        *lastError = error;
        return Client::CheckError;
    }
    response = filled;
    response.dump();
    return Client::Success;
}

} // namespace

int Client::ping(const PingRequest &request, PingResponse &response)
{
    // The call works on its own copy, so a change to the caller's record during the exchange does
    // not reach the request; the calls below do the same.
    const PingRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__Ping in;
        in.pingRequestDto = soap_new_lx__PingRequestDto(soap);
        fillHead(soap, r, m_version, in.pingRequestDto);
        _lx__PingResponse out;
        const int code = m_proxy->Ping(&in, out);
        // Called inside the lambda because the result still lives in the soap context, which run()
        // clears as soon as the lambda returns.
        return finishCall(*this, code, out.PingResult, "PingResult", response, &m_lastError);
    });
}

int Client::getBalanceInfo(const BalanceInfoRequest &request, BalanceInfoResponse &response)
{
    const BalanceInfoRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__GetBalanceInfo in;
        auto *dto = in.personBalanceRequestDto = soap_new_lx__PersonBalanceRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        // Without cards the array stays unset. The discount card is sent apart from this list and
        // is not added to it.
        if (!r.cards.isEmpty()) {
            dto->Cards = soap_new_lx__ArrayOfCardDto(soap);
            for (const QString &c : r.cards)
                dto->Cards->CardDto.push_back(card(soap, c));
        }
        dto->DiscountCard = card(soap, r.discountCard);
        auto *q = dto->PersonBalanceQuery = soap_new_lx__PersonBalanceQueryDto(soap);
        q->ChequeAmount = r.chequeAmount.value();
        q->ChequeDate = wire::text(soap, wire::dateText(r.chequeDate));
        q->ChequeNum = wire::text(soap, r.chequeNum);
        q->DeviceGuid = wire::text(soap, deviceGuid());
        _lx__GetBalanceInfoResponse out;
        const int code = m_proxy->GetBalanceInfo(&in, out);
        return finishCall(*this, code, out.GetBalanceInfoResult, "GetBalanceInfoResult", response, &m_lastError);
    });
}

int Client::getNewBarcodeForDiscount(const NewBarcodeForDiscountRequest &request,
                                     NewBarcodeForDiscountResponse &response)
{
    const NewBarcodeForDiscountRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__GetNewBarcodeForDiscount in;
        auto *dto = in.newBarcodeForDiscountRequestDto = soap_new_lx__NewBarcodeForDiscountRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->NewBarcodeForDiscountQuery = soap_new_lx__NewBarcodeForDiscountQueryDto(soap);
        // The prefix travels as a number: leading zeros are lost, so "007" goes as 7, and a text
        // that is no number goes as 0.
        q->AllowedPrefix = r.allowedPrefix.toInt();
        q->DeviceGuid = wire::text(soap, deviceGuid());
        q->Discount = soap_new_lx__DiscountDto(soap);
        q->Discount->Value = r.value;
        q->Discount->ValueType = r.valueType;
        q->Period = r.period;
        _lx__GetNewBarcodeForDiscountResponse out;
        const int code = m_proxy->GetNewBarcodeForDiscount(&in, out);
        return finishCall(*this, code, out.GetNewBarcodeForDiscountResult, "GetNewBarcodeForDiscountResult",
                          response, &m_lastError);
    });
}

int Client::getDiscountByBarcode(const DiscountByBarcodeRequest &request, DiscountByBarcodeResponse &response)
{
    const DiscountByBarcodeRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__GetDiscountByBarcode in;
        auto *dto = in.discountByBarcodeRequestDto = soap_new_lx__DiscountByBarcodeRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->DiscountByBarcodeQuery = soap_new_lx__DiscountByBarcodeQueryDto(soap);
        q->Barcode = wire::text(soap, r.barcode);
        // The wire member is numeric, so the flag is written out as 1 or 0.
        q->Deactivate = r.deactivate ? 1 : 0;
        q->DeviceGuid = wire::text(soap, deviceGuid());
        _lx__GetDiscountByBarcodeResponse out;
        const int code = m_proxy->GetDiscountByBarcode(&in, out);
        return finishCall(*this, code, out.GetDiscountByBarcodeResult, "GetDiscountByBarcodeResult", response,
                          &m_lastError);
    });
}

int Client::getRouletteSalePercent(const RouletteSalePercentRequest &request, RouletteSalePercentResponse &response)
{
    const RouletteSalePercentRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__GetRouletteSalePercent in;
        auto *dto = in.rouletteSalePercentRequestDto = soap_new_lx__RouletteSalePercentRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->RouletteSalePercentQuery = soap_new_lx__RouletteSalePercentQueryDto(soap);
        // This query carries just the sum, the date and the device; no card or receipt number goes
        // with it.
        q->ChequeAmount = r.chequeAmount.value();
        q->Date = wire::text(soap, wire::dateText(r.date));
        q->DeviceGuid = wire::text(soap, deviceGuid());
        _lx__GetRouletteSalePercentResponse out;
        const int code = m_proxy->GetRouletteSalePercent(&in, out);
        return finishCall(*this, code, out.GetRouletteSalePercentResult, "GetRouletteSalePercentResult", response,
                          &m_lastError);
    });
}

int Client::getAvaliablePoint(const AvaliablePointRequest &request, AvaliablePointResponse &response)
{
    const AvaliablePointRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__GetAvaliablePoint in;
        auto *dto = in.avaliablePointRequestDto = soap_new_lx__AvaliablePointRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        dto->AvaliablePointQuery = soap_new_lx__AvaliablePointQueryDto(soap);
        // The shared six members are the whole query here; getTryToPayByPoints() and
        // payByPointsCommit() use the same filler and add their own.
        fillPointQuery(soap, r, m_deviceGuid.toStdString(), dto->AvaliablePointQuery);
        _lx__GetAvaliablePointResponse out;
        const int code = m_proxy->GetAvaliablePoint(&in, out);
        return finishCall(*this, code, out.GetAvaliablePointResult, "GetAvaliablePointResult", response,
                          &m_lastError);
    });
}

int Client::getTryToPayByPoints(const TryToPayByPointsRequest &request, TryToPayByPointsResponse &response)
{
    const TryToPayByPointsRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__GetTryToPayByPoints in;
        auto *dto = in.tryToPayByPointsRequestDto = soap_new_lx__TryToPayByPointsRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->TryToPayByPointsQuery = soap_new_lx__TryToPayByPointsQueryDto(soap);
        fillPointQuery(soap, r, m_deviceGuid.toStdString(), q);
        // The one member beyond the shared six: the points wanted for this receipt.
        q->PointForPay = r.pointForPay.value();
        _lx__GetTryToPayByPointsResponse out;
        const int code = m_proxy->GetTryToPayByPoints(&in, out);
        return finishCall(*this, code, out.GetTryToPayByPointsResult, "GetTryToPayByPointsResult", response,
                          &m_lastError);
    });
}

int Client::payByPointsCommit(const PayByPointsCommitRequest &request, PayByPointsCommitResponse &response)
{
    const PayByPointsCommitRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__PayByPointsCommit in;
        auto *dto = in.payByPointsCommitRequestDto = soap_new_lx__PayByPointsCommitRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->PayByPointsCommitQuery = soap_new_lx__PayByPointsCommitQueryDto(soap);
        fillPointQuery(soap, r, m_deviceGuid.toStdString(), q);
        // The goods array is created even for a receipt without goods, unlike Cards and GiftCards,
        // which stay unset when empty.
        q->GoodsInfoDtos = soap_new_lx__ArrayOfGoodsInfoDto(soap);
        for (const GoodsInfo &g : r.goods) {
            auto *item = soap_new_lx__GoodsInfoDto(soap);
            // A line whose code is no number is still sent, with code 0 and its price and
            // quantity.
            item->Code = codeNumber(g.code);
            item->Price = g.price.value();
            item->Qty = g.qty.value();
            q->GoodsInfoDtos->GoodsInfoDto.push_back(item);
        }
        _lx__PayByPointsCommitResponse out;
        const int code = m_proxy->PayByPointsCommit(&in, out);
        return finishCall(*this, code, out.PayByPointsCommitResult, "PayByPointsCommitResult", response,
                          &m_lastError);
    });
}

int Client::maxQtyFixingSale(const MaxQtyFixingSaleRequest &request, MaxQtyFixingSaleResponse &response)
{
    const MaxQtyFixingSaleRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__MaxQtyFixingSale in;
        auto *dto = in.maxQtyFixingSaleRequestDto = soap_new_lx__MaxQtyFixingSaleRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->MaxQtyFixingSaleQuery = soap_new_lx__MaxQtyFixingSaleQueryDto(soap);
        q->ChequeIdd = wire::text(soap, r.chequeIdd);
        q->Date = wire::text(soap, wire::dateText(r.date));
        q->DeviceGuid = wire::text(soap, deviceGuid());
        q->DiscountCard = card(soap, r.discountCard);
        // Here too the array exists even when there are no goods. The lines keep the request's
        // order, and SaleIdd goes along with each.
        q->SaleGoodsInfos = soap_new_lx__ArrayOfSaleGoodsInfoDto(soap);
        for (const SaleGoodsInfo &g : r.goods) {
            auto *item = soap_new_lx__SaleGoodsInfoDto(soap);
            item->Code = codeNumber(g.code);
            item->Qty = g.qty.value();
            item->SaleIdd = g.saleIdd;
            q->SaleGoodsInfos->SaleGoodsInfoDto.push_back(item);
        }
        _lx__MaxQtyFixingSaleResponse out;
        const int code = m_proxy->MaxQtyFixingSale(&in, out);
        return finishCall(*this, code, out.MaxQtyFixingSaleResult, "MaxQtyFixingSaleResult", response,
                          &m_lastError);
    });
}

int Client::maxQtyFixingSaleCommit(const MaxQtyFixingSaleCommitRequest &request,
                                   MaxQtyFixingSaleCommitResponse &response)
{
    const MaxQtyFixingSaleCommitRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__MaxQtyFixingSaleCommit in;
        auto *dto = in.maxQtyFixingSaleCommitRequestDto = soap_new_lx__MaxQtyFixingSaleCommitRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        auto *q = dto->MaxQtyFixingSaleCommitQuery = soap_new_lx__MaxQtyFixingSaleCommitQueryDto(soap);
        // The commit does not repeat the goods or the date: receipt, device and card are what it
        // names, so they should be those given to maxQtyFixingSale().
        q->ChequeIdd = wire::text(soap, r.chequeIdd);
        q->DeviceGuid = wire::text(soap, deviceGuid());
        q->DiscountCard = card(soap, r.discountCard);
        _lx__MaxQtyFixingSaleCommitResponse out;
        const int code = m_proxy->MaxQtyFixingSaleCommit(&in, out);
        return finishCall(*this, code, out.MaxQtyFixingSaleCommitResult, "MaxQtyFixingSaleCommitResult", response,
                          &m_lastError);
    });
}

int Client::canAddGiftCard(const CanAddGiftCardRequest &request, CanAddGiftCardResponse &response)
{
    // A copy of the stored receipt is passed, so later setter calls do not affect this exchange.
    // The temporary lives until the inner call returns, which keeps the reference used there
    // valid.
    return canAddGiftCard(request, ChequeInfo(m_chequeInfo), response);
}

int Client::canAddGiftCard(const CanAddGiftCardRequest &request, const ChequeInfo &chequeInfo,
                           CanAddGiftCardResponse &response)
{
    const CanAddGiftCardRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__CanAddGiftCard in;
        auto *dto = in.canAddGiftCardRequestDto = soap_new_lx__CanAddGiftCardRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        // The receipt is sent as given, its device id included; the client's own id is not filled
        // in. A caller passing its own ChequeInfo must therefore set deviceGuid.
        dto->ChequeInfo = chequeInfo.toDto(soap);
        dto->GiftCard = soap_new_lx__GiftCardDto(soap);
        dto->GiftCard->Code = codeNumber(r.code);
        dto->GiftCard->GiftCard = wire::text(soap, r.giftCard);
        _lx__CanAddGiftCardResponse out;
        const int code = m_proxy->CanAddGiftCard(&in, out);
        return finishCall(*this, code, out.CanAddGiftCardResult, "CanAddGiftCardResult", response, &m_lastError);
    });
}

int Client::addGiftCards(const AddGiftCardsRequest &request, AddGiftCardsResponse &response)
{
    return addGiftCards(request, ChequeInfo(m_chequeInfo), response);
}

int Client::addGiftCards(const AddGiftCardsRequest &request, const ChequeInfo &chequeInfo,
                         AddGiftCardsResponse &response)
{
    const AddGiftCardsRequest r = request;
    r.dump();
    return run([&](struct soap *soap) {
        _lx__AddGiftCards in;
        auto *dto = in.addGiftCardsRequestDto = soap_new_lx__AddGiftCardsRequestDto(soap);
        fillHead(soap, r, m_version, dto);
        dto->ChequeInfo = chequeInfo.toDto(soap);
        // With no gift cards the request still goes out, with the array unset. Otherwise the cards
        // keep the request's order, which lets the results be matched by position.
        if (!r.giftCards.isEmpty()) {
            dto->GiftCards = soap_new_lx__ArrayOfGiftCardDto(soap);
            for (const GiftCard &g : r.giftCards) {
                auto *item = soap_new_lx__GiftCardDto(soap);
                item->Code = codeNumber(g.code);
                item->GiftCard = wire::text(soap, g.giftCard);
                dto->GiftCards->GiftCardDto.push_back(item);
            }
        }
        _lx__AddGiftCardsResponse out;
        const int code = m_proxy->AddGiftCards(&in, out);
        return finishCall(*this, code, out.AddGiftCardsResult, "AddGiftCardsResult", response, &m_lastError);
    });
}

} // namespace loyalty

#pragma once

#include "soapBasicHttpBinding_USCOREILoyalProxyServiceService.h"
#include "soapservicepeer.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace backoffice {

// The loyalty-proxy service as a test peer: the generated service on
// 127.0.0.1 with a port of the system's choice, serving on its own thread,
// one connection per call. It records every request and answers each
// operation as scripted.
class ILoyalProxyService : public SoapServicePeer<BasicHttpBinding_USCOREILoyalProxyServiceService>
{
public:
    enum class Behaviour
    {
        Answer,    // the scripted values
        Refuse,    // a validation item in the answer
        Fault,     // a SOAP fault
        Silence,   // never answers (until release() or stop())
    };

    struct GoodsLine
    {
        int64_t code = 0;
        int64_t qty = 0;
        int64_t saleIdd = 0;
    };

    struct Script
    {
        // By operation name ("Ping", "GetDiscountByBarcode" ...); Answer
        // for the others.
        std::map<std::string, Behaviour> behaviours;
        int serviceMajor = 2;
        int serviceMinor = 1;
        int serviceBuild = 3;
        int serviceRevision = 0;
        std::string refusal = "Отказано";

        std::string balanceFio = "Иванов Иван";
        int64_t balancePoints = 0;

        std::string newBarcode = "9900000000017";
        std::string newBarcodeEndDate = "2024-04-01T00:00:00.000";

        int64_t discountValue = 0;
        int64_t discountValueType = 1;
        // Barcodes whose GetDiscountByBarcode is refused.
        std::set<std::string> refusedBarcodes;

        int64_t rouletteValue = 0;
        std::string rouletteChequeText;

        int64_t activePoint = 0;
        int64_t pointToPay = 0;
        std::string availableChequeText;

        // GetTryToPayByPoints accepts what is asked, up to pointToPay.
        std::string payChequeText;

        // MaxQtyFixingSale answers these lines; without any it answers the
        // request's own lines.
        std::vector<GoodsLine> fixedGoods;
        bool echoFixedGoods = true;

        // Gift cards that may not be sold.
        std::set<std::string> refusedGiftCards;
    };

    ILoyalProxyService();
    ~ILoyalProxyService() override;

    std::string endpoint() const;

    void setScript(const Script &script);
    std::vector<std::string> operations() const;
    // Lets a silent call end (with no answer).
    void release();

    int Ping(_lx__Ping *, _lx__PingResponse &) override;
    int GetBalanceInfo(_lx__GetBalanceInfo *, _lx__GetBalanceInfoResponse &) override;
    int GetNewBarcodeForDiscount(_lx__GetNewBarcodeForDiscount *, _lx__GetNewBarcodeForDiscountResponse &) override;
    int GetDiscountByBarcode(_lx__GetDiscountByBarcode *, _lx__GetDiscountByBarcodeResponse &) override;
    int GetRouletteSalePercent(_lx__GetRouletteSalePercent *, _lx__GetRouletteSalePercentResponse &) override;
    int GetAvaliablePoint(_lx__GetAvaliablePoint *, _lx__GetAvaliablePointResponse &) override;
    int GetTryToPayByPoints(_lx__GetTryToPayByPoints *, _lx__GetTryToPayByPointsResponse &) override;
    int PayByPointsCommit(_lx__PayByPointsCommit *, _lx__PayByPointsCommitResponse &) override;
    int MaxQtyFixingSale(_lx__MaxQtyFixingSale *, _lx__MaxQtyFixingSaleResponse &) override;
    int MaxQtyFixingSaleCommit(_lx__MaxQtyFixingSaleCommit *, _lx__MaxQtyFixingSaleCommitResponse &) override;
    int CanAddGiftCard(_lx__CanAddGiftCard *, _lx__CanAddGiftCardResponse &) override;
    int AddGiftCards(_lx__AddGiftCards *, _lx__AddGiftCardsResponse &) override;

private:
    Script m_script;
    int m_released = 0;

    // Records the call; a non-zero result ends it (fault or silence).
    int begin(const char *operation, Script &script, Behaviour *behaviour);
    template <class Result>
    void fillBase(Result *result, bool refused, const Script &script);
    template <class Response, class Result, class Fill>
    int answer(const char *operation, Response &response, Result *Response::*member, Fill &&fill);
};

} // namespace backoffice

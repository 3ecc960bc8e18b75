/*
 * Turns the driver's C interface into calls on the one SimulatedRegister. A caller creates a
 * handle, opens it, sets input parameters one by one, calls a method and then reads the output
 * parameters or the error. Nothing is kept here: parameters, errors and device state live behind
 * device(), and this layer converts types, accepts null texts and buffers, and copies results into
 * the caller's memory.
 */
#include "platform/fptr10/fptr10.h"

#include "platform/fptr10/simulatedregister.h"

#include <cstring>

using fptr10sim::Param;
using fptr10sim::ParamType;

namespace {

SimulatedRegister &device()
{
    return SimulatedRegister::instance();
}

// Copies a text for a two-step read; returns the size it needs.
int copyText(const std::wstring &text, wchar_t *buffer, int size)
{
    // The terminating zero is counted. For "abc" needed is 4: a buffer of 4 takes it whole, a
    // buffer of 3 gets "ab" and its zero, and a null buffer gets nothing, yet each of these calls
    // returns 4.
    const int needed = int(text.size()) + 1;
    if (buffer && size > 0) {
        const int n = needed <= size ? needed - 1 : size - 1;
        std::wmemcpy(buffer, text.data(), size_t(n));
        buffer[n] = L'\0';
    }
    return needed;
}

// Integers and booleans travel in number, doubles in real; the field not used stays 0. The
// register reads the field that its method expects, so a parameter set with the wrong type reads
// as 0.
void setParam(fptr10_handle handle, int id, ParamType type, long long number, double real = 0)
{
    Param p;
    p.id = id;
    p.type = type;
    p.number = number;
    p.real = real;
    device().setParam(handle, p);
}

} // namespace

extern "C" {

int libfptr_create(fptr10_handle *handle)
{
    if (!handle)
        return -1;
    *handle = device().create();
    return 0;
}

void libfptr_destroy(fptr10_handle *handle)
{
    // The caller's pointer is set to null below, so destroying through the same variable twice
    // does nothing the second time.
    if (!handle || !*handle)
        return;
    device().destroy(*handle);
    *handle = nullptr;
}

const char *libfptr_get_version_string(void)
{
    return "10.0.0-standin";
}

int libfptr_set_settings(fptr10_handle handle, const wchar_t *settings)
{
    return device().setSettings(handle, settings ? std::wstring(settings) : std::wstring());
}

int libfptr_open(fptr10_handle handle) { return device().open(handle); }
int libfptr_close(fptr10_handle handle) { return device().close(handle); }
int libfptr_is_opened(fptr10_handle handle) { return device().isOpened(handle) ? 1 : 0; }
int libfptr_error_code(fptr10_handle handle) { return device().errorCode(handle); }

int libfptr_error_description(fptr10_handle handle, wchar_t *buffer, int size)
{
    return copyText(device().errorText(handle), buffer, size);
}

void libfptr_set_param_int(fptr10_handle handle, int paramId, int value)
{
    setParam(handle, paramId, ParamType::Int, value);
}

void libfptr_set_param_double(fptr10_handle handle, int paramId, double value)
{
    setParam(handle, paramId, ParamType::Double, 0, value);
}

void libfptr_set_param_bool(fptr10_handle handle, int paramId, int value)
{
    setParam(handle, paramId, ParamType::Bool, value ? 1 : 0);
}

void libfptr_set_param_str(fptr10_handle handle, int paramId, const wchar_t *value)
{
    Param p;
    p.id = paramId;
    p.type = ParamType::String;
    p.text = value ? std::wstring(value) : std::wstring();
    device().setParam(handle, p);
}

void libfptr_set_param_bytearray(fptr10_handle handle, int paramId, const unsigned char *value, int size)
{
    Param p;
    p.id = paramId;
    p.type = ParamType::Bytes;
    if (value && size > 0)
        p.bytes.assign(reinterpret_cast<const char *>(value), size_t(size));
    device().setParam(handle, p);
}

// An id that the last method did not give reads as 0, the same as a real zero. So does a text or
// double output, since its number field stays 0.
int libfptr_get_param_int(fptr10_handle handle, int paramId)
{
    Param p;
    return device().outputParam(handle, paramId, &p) ? int(p.number) : 0;
}

double libfptr_get_param_double(fptr10_handle handle, int paramId)
{
    Param p;
    return device().outputParam(handle, paramId, &p) ? p.real : 0.0;
}

int libfptr_get_param_bool(fptr10_handle handle, int paramId)
{
    Param p;
    return device().outputParam(handle, paramId, &p) && p.number ? 1 : 0;
}

int libfptr_get_param_str(fptr10_handle handle, int paramId, wchar_t *buffer, int size)
{
    Param p;
    // When the id is missing, p keeps its empty text and the size returned is 1, for the
    // terminating zero alone.
    device().outputParam(handle, paramId, &p);
    return copyText(p.text, buffer, size);
}

int libfptr_get_param_bytearray(fptr10_handle handle, int paramId, unsigned char *buffer, int size)
{
    Param p;
    device().outputParam(handle, paramId, &p);
    // Unlike the text getters this adds no terminating zero, and it copies the smaller of the
    // buffer and the array.
    if (buffer && size > 0)
        std::memcpy(buffer, p.bytes.data(), std::min(size_t(size), p.bytes.size()));
    return int(p.bytes.size());
}

// The name serves twice: it forms the exported function and, as a string, the method name that
// perform() dispatches on and the journal shows. A new method with an effect of its own needs a
// branch in perform(), because names unknown there simply succeed.
#define FP10_METHOD(name) \
    int libfptr_##name(fptr10_handle handle) { return device().call(handle, #name); }

FP10_METHOD(beep)
FP10_METHOD(open_drawer)
FP10_METHOD(open_shift)
FP10_METHOD(query_data)
FP10_METHOD(cash_income)
FP10_METHOD(cash_outcome)
FP10_METHOD(open_receipt)
FP10_METHOD(cancel_receipt)
FP10_METHOD(close_receipt)
FP10_METHOD(check_document_closed)
FP10_METHOD(receipt_total)
FP10_METHOD(registration)
FP10_METHOD(payment)
FP10_METHOD(report)
FP10_METHOD(print_text)
FP10_METHOD(print_cliche)
FP10_METHOD(begin_nonfiscal_document)
FP10_METHOD(end_nonfiscal_document)
FP10_METHOD(print_barcode)
FP10_METHOD(fn_query_data)
FP10_METHOD(operator_login)
FP10_METHOD(begin_marking_code_validation)
FP10_METHOD(cancel_marking_code_validation)
FP10_METHOD(get_marking_code_validation_status)
FP10_METHOD(accept_marking_code)

#undef FP10_METHOD

} // extern "C"

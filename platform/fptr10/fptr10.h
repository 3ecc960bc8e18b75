#pragma once

// The fiscal register driver library "fptr10" as this program calls it. The
// build links our own stand-in, which plays library and device together:
// the ATOL driver is built and tested without either. Identifiers below are
// the numbers the driver and the library agree on; the names are ours.

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fptr10_device *fptr10_handle;

// Parameter ids. Most live above 65536; a few are plain fiscal-document tags.
enum Fptr10Param {
    FP10_CASHIER_NAME_TAG = 1021,
    FP10_CASHIER_INN_TAG = 1203,
    FP10_INDUSTRY_REQUISITE_TAG = 1260,

    FP10_TEXT = 65536,
    FP10_ALIGNMENT = 65538,
    FP10_RECEIPT_TYPE = 65545,
    FP10_REPORT_TYPE = 65546,
    FP10_SERIAL_NUMBER = 65559, // also the storage number of fiscal-storage query 2
    FP10_PAYMENT_TYPE = 65564,
    FP10_PAYMENT_SUM = 65565,
    FP10_TAX_TYPE = 65569,
    FP10_POSITION_SUM = 65570,
    FP10_BARCODE_SCALE = 65574,
    FP10_BARCODE = 65576,
    FP10_BARCODE_TYPE = 65577,
    FP10_BARCODE_PRINT_TEXT = 65578,
    FP10_DATA_TYPE = 65587,
    FP10_SHIFT_STATE = 65592,
    FP10_DOCUMENT_NUMBER = 65598,
    FP10_SHIFT_NUMBER = 65599,
    FP10_RECEIPT_SUM = 65600,
    FP10_LINE_WIDTH = 65601,
    FP10_SUM = 65613,
    FP10_COUNT = 65614,
    FP10_FN_DATA_TYPE = 65622,
    FP10_COMMODITY_NAME = 65631,
    FP10_PRICE = 65632,
    FP10_QUANTITY = 65633,
    FP10_FN_ERROR_DETAILS = 65641,
    FP10_DOCUMENT_CLOSED = 65644,
    FP10_PRINT_FOOTER = 65721,
    FP10_MARKING_CODE = 65760,
    FP10_FN_DOCUMENTS_COUNT = 65802,
    FP10_COUNTER_KIND = 65816,
    FP10_FN_RECEIPTS_SUM = 65820,
    FP10_MARKING_CODE_STATUS = 65826,
    FP10_MARKING_PROCESSING_MODE = 65846,
    FP10_MARKING_VALIDATION_ERROR = 65849,
    FP10_MARKING_VALIDATION_READY = 65850,
    FP10_MEASUREMENT_UNIT = 65851,
    FP10_MARKING_FRACTIONAL = 65852,
    FP10_MARKING_WAIT_FOR_RESULT = 65871,
    FP10_DOCUMENT_TYPE = 65872,
    FP10_MARKING_REQUEST_SENT = 65878,
    FP10_MARKING_VALIDATION_RESULT = 65886,
    FP10_MARKING_ERROR_DESCRIPTION = 65887
};

// Values of FP10_DATA_TYPE for libfptr_query_data.
enum Fptr10DataType {
    FP10_DT_STATUS = 0,
    FP10_DT_CASH_SUM = 1,
    FP10_DT_REGISTRATIONS_SUM = 5,
    FP10_DT_REGISTRATIONS_COUNT = 6,
    FP10_DT_PAYMENT_SUM = 7,
    FP10_DT_RECEIPT_STATE = 15
};

// Values of FP10_FN_DATA_TYPE for libfptr_fn_query_data.
enum Fptr10FnDataType {
    FP10_FNDT_FN_INFO = 2,
    FP10_FNDT_LAST_DOCUMENT = 5,
    FP10_FNDT_ERROR_DETAILS = 15,
    FP10_FNDT_TOTALS = 18
};

// Error codes of libfptr_error_code that the program tells apart.
enum Fptr10Error {
    FP10_OK = 0,
    FP10_E_NO_CONNECTION = 2,
    FP10_E_PORT_UNAVAILABLE = 3,
    FP10_E_NOT_SUPPORTED = 12,
    FP10_E_SHIFT_ALREADY_OPEN = 40,
    FP10_E_RECEIPT_NOT_OPEN = 41,
    FP10_E_RECEIPT_ALREADY_OPEN = 42,
    FP10_E_UNDERPAID = 43,
    FP10_E_NO_MARKING_VALIDATION = 44,
    FP10_E_BAD_PARAMETER = 45,
    FP10_E_FN_STATE = 117,
    FP10_E_MARKING_CHECK_UNAVAILABLE = 421
};

// Handle and connection. Every call returns 0 on success, -1 on failure
// (then libfptr_error_code and libfptr_error_description tell why).
int libfptr_create(fptr10_handle *handle);
void libfptr_destroy(fptr10_handle *handle);
const char *libfptr_get_version_string(void);
int libfptr_set_settings(fptr10_handle handle, const wchar_t *settings);
int libfptr_open(fptr10_handle handle);
int libfptr_close(fptr10_handle handle);
int libfptr_is_opened(fptr10_handle handle);
int libfptr_error_code(fptr10_handle handle);
// Text getters copy at most size wide characters (zero-terminated) and
// return the size the whole text needs, its terminating zero included.
int libfptr_error_description(fptr10_handle handle, wchar_t *buffer, int size);

// Input parameters of the next method call.
void libfptr_set_param_int(fptr10_handle handle, int paramId, int value);
void libfptr_set_param_double(fptr10_handle handle, int paramId, double value);
void libfptr_set_param_bool(fptr10_handle handle, int paramId, int value);
void libfptr_set_param_str(fptr10_handle handle, int paramId, const wchar_t *value);
void libfptr_set_param_bytearray(fptr10_handle handle, int paramId, const unsigned char *value, int size);

// Output parameters of the last method call (0 or empty when it gave none).
int libfptr_get_param_int(fptr10_handle handle, int paramId);
double libfptr_get_param_double(fptr10_handle handle, int paramId);
int libfptr_get_param_bool(fptr10_handle handle, int paramId);
int libfptr_get_param_str(fptr10_handle handle, int paramId, wchar_t *buffer, int size);
// Copies at most size bytes; returns the length of the whole array.
int libfptr_get_param_bytearray(fptr10_handle handle, int paramId, unsigned char *buffer, int size);

// Methods.
int libfptr_beep(fptr10_handle handle);
int libfptr_open_drawer(fptr10_handle handle);
int libfptr_open_shift(fptr10_handle handle);
int libfptr_query_data(fptr10_handle handle);
int libfptr_cash_income(fptr10_handle handle);
int libfptr_cash_outcome(fptr10_handle handle);
int libfptr_open_receipt(fptr10_handle handle);
int libfptr_cancel_receipt(fptr10_handle handle);
int libfptr_close_receipt(fptr10_handle handle);
int libfptr_check_document_closed(fptr10_handle handle);
int libfptr_receipt_total(fptr10_handle handle);
int libfptr_registration(fptr10_handle handle);
int libfptr_payment(fptr10_handle handle);
int libfptr_report(fptr10_handle handle);
int libfptr_print_text(fptr10_handle handle);
int libfptr_print_cliche(fptr10_handle handle);
int libfptr_begin_nonfiscal_document(fptr10_handle handle);
int libfptr_end_nonfiscal_document(fptr10_handle handle);
int libfptr_print_barcode(fptr10_handle handle);
int libfptr_fn_query_data(fptr10_handle handle);
int libfptr_operator_login(fptr10_handle handle);
int libfptr_begin_marking_code_validation(fptr10_handle handle);
int libfptr_cancel_marking_code_validation(fptr10_handle handle);
int libfptr_get_marking_code_validation_status(fptr10_handle handle);
int libfptr_accept_marking_code(fptr10_handle handle);

#ifdef __cplusplus
}
#endif

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef int32 team_id;
typedef int32 thread_id;
typedef uint32 type_code;

// Status codes the kit returns. B_OK is zero; every error is negative.
enum : status_t {
	B_OK = 0,
	B_ERROR = -1,
	B_ERRORS_START = INT32_MIN,
	B_NO_MEMORY = B_ERRORS_START,
	B_IO_ERROR,
	B_PERMISSION_DENIED,
	B_BAD_INDEX,
	B_BAD_TYPE,
	B_BAD_VALUE,
	B_NAME_NOT_FOUND,
	B_TIMED_OUT,
	B_BUSY,
	B_NOT_ALLOWED,
	B_NO_INIT,
	B_BAD_DATA,
	B_ENTRY_NOT_FOUND,
	B_LAUNCH_FAILED,
	B_NOT_SUPPORTED,
};

// Type codes of message fields.
enum : type_code {
	B_ANY_TYPE = 'ANYT',
	B_BOOL_TYPE = 'BOOL',
	B_INT32_TYPE = 'LONG',
	B_POINT_TYPE = 'BPNT',
	B_POINTER_TYPE = 'PNTR',
	B_STRING_TYPE = 'CSTR',
	B_MIME_STRING_TYPE = 'MIMS',
};

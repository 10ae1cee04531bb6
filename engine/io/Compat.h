#pragma once

// What the web build's C++ library (emscripten's libc++ 13) lacks, filled in once so the
// code keeps one form: the coroutine types under their C++20 names, and from_chars for
// floating-point numbers. Elsewhere these are the standard library's own.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
#define RM_COMPAT_OLD_LIBCPP 1
#else
#include <coroutine>
#endif

namespace rm {

#ifdef RM_COMPAT_OLD_LIBCPP
template <class P = void>
using coroutine_handle = std::experimental::coroutine_handle<P>;
using suspend_always = std::experimental::suspend_always;
using suspend_never = std::experimental::suspend_never;
#else
template <class P = void>
using coroutine_handle = std::coroutine_handle<P>;
using suspend_always = std::suspend_always;
using suspend_never = std::suspend_never;
#endif

// from_chars for floating-point numbers by the C library's strtof/strtod (general format: no
// leading blank or '+', no hex prefix; "inf" and "nan" are read). Used where the C++ library
// has none; compiled everywhere so it is tested against the real one.
template <class T>
std::from_chars_result StrtodFromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod takes what from_chars refuses: blanks, '+', and hex after "0x".
    if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' ||
        *p == '\v' || *p == '+')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p - first) + 1);  // "0x1" reads as 0, up to the x
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(text.c_str(), &end);
    else
        v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

// std::from_chars for integers and floating-point numbers alike.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifdef RM_COMPAT_OLD_LIBCPP
    if constexpr (std::is_floating_point_v<T>)
        return StrtodFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace rm

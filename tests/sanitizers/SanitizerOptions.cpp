// The sanitizer runtimes call these for their default options; TSAN_OPTIONS, ASAN_OPTIONS and
// UBSAN_OPTIONS given at run time still override them. The first report ends the program with
// a failure, so that ctest marks its test failed.

#ifdef TIKKO_LLVM_SYMBOLIZER
 #define TIKKO_SYMBOLIZER_OPTION ":external_symbolizer_path=" TIKKO_LLVM_SYMBOLIZER
#else
 #define TIKKO_SYMBOLIZER_OPTION ""
#endif

extern "C"
{
#if __has_feature(address_sanitizer)
    const char* __asan_default_options();
    const char* __ubsan_default_options();

    const char* __asan_default_options()
    {
        return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
               TIKKO_SYMBOLIZER_OPTION;
    }

    const char* __ubsan_default_options()
    {
        return "halt_on_error=1:print_stacktrace=1" TIKKO_SYMBOLIZER_OPTION;
    }
#endif

#if __has_feature(thread_sanitizer)
    const char* __tsan_default_options();

    const char* __tsan_default_options()
    {
        return "halt_on_error=1:second_deadlock_stack=1" TIKKO_SYMBOLIZER_OPTION;
    }
#endif
}

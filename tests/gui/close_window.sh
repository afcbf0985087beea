# Sourced by the real-window tests: asks the window "Quenvaro" of process $1
# to close, as a window manager's close box does, through the helper $2, and
# waits for the process. Adds to $fail when it ends otherwise than with code
# 0; exits the test at once when it does not end.
close_and_expect_code_zero() {
    local pid=$1 helper=$2 code
    "$helper" close Quenvaro
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "still running after the close request"; kill "$pid"; exit 1; fi
    wait "$pid"
    code=$?
    [ $code -eq 0 ] || { echo "exit code $code"; fail=1; }
}

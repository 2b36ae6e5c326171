// The floor under the program's start: a C++ program that does nothing,
// built with the same compiler and options (bench/startup_bench.cpp).
int main() { return 0; }

// Temporary entry point; replaced by the harness-aware one.
int main() { return 0; }

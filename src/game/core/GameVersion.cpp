namespace trove {
const char* GameVersion() {
    return TROVE_VERSION;
}
}  // namespace trove

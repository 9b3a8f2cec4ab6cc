// The desktop host injects its script bridge under both names before any module runs.
export const hostBridgeGlobalNames = ['__TALVANE_INTERNALS__', '__TALVANE__'] as const

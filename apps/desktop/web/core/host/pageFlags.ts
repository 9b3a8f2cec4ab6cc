// What the desktop host tells each of its app pages before any module runs.

const globals = () => (typeof window === 'undefined' ? {} : (window as unknown as Record<string, unknown>))

/** Why the host loaded this page again ("crashed", "exceeded-memory-limit"), or null when it did not. */
export function pageReloadReason(): string | null {
  const reason = globals()['__TALVANE_PAGE_RELOADED__']
  return typeof reason === 'string' ? reason : null
}

/** Whether graphics here are drawn by the processor, where every animated frame costs it dearly. */
export function rendersInSoftware(): boolean {
  return globals()['__TALVANE_SOFTWARE_GL__'] === true
}

// Fills local storage with one filler key so that only `free` more code units fit,
// so that tests meet the real quota refusal of the storage.
export function fillStorageLeaving(free: number, fillerKey = 'test-filler'): void {
  localStorage.removeItem(fillerKey)
  let low = 0
  let high = 64_000_000
  while (low < high) {
    const size = Math.ceil((low + high) / 2)
    if (fits(fillerKey, size)) low = size
    else high = size - 1
  }
  localStorage.setItem(fillerKey, 'x'.repeat(Math.max(0, low - free)))
}

function fits(key: string, size: number): boolean {
  try {
    localStorage.setItem(key, 'x'.repeat(size))
    return true
  } catch {
    return false
  } finally {
    localStorage.removeItem(key)
  }
}

// What another window's write looks like from here: the value changes, then the event arrives.
export function writeFromOtherWindow(key: string, value: string): void {
  localStorage.setItem(key, value)
  window.dispatchEvent(new StorageEvent('storage', { key, newValue: value, storageArea: localStorage }))
}

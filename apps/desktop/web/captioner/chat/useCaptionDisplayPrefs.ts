import { useCallback, useState } from 'react'
import { captionerFontSizes, type CaptionerFontSize } from '../../captions'

export type CaptionFontSize = CaptionerFontSize['sizeClass']

export const defaultCaptionFontSize: CaptionFontSize = 'text-xl'

// Preferences are read defensively: a missing or unknown value is the default, and a
// storage that fails is ignored.
export function readStored(key: string): string | null {
  try {
    return localStorage.getItem(key)
  } catch {
    return null
  }
}

export function writeStored(key: string, value: string): void {
  try {
    localStorage.setItem(key, value)
  } catch {
    // Kept for this page only.
  }
}

export function storedFontSize(value: string | null): CaptionFontSize {
  return captionerFontSizes.find((size) => size.sizeClass === value)?.sizeClass ?? defaultCaptionFontSize
}

export interface CaptionDisplayPrefs {
  fontSize: CaptionFontSize
  setFontSize: (size: CaptionFontSize) => void
  autoScroll: boolean
  toggleAutoScroll: () => void
}

/** The caption text size and auto-scroll, kept in local storage under the given keys. */
export function useCaptionDisplayPrefs(fontSizeKey: string, autoScrollKey: string): CaptionDisplayPrefs {
  const [fontSize, setSize] = useState(() => storedFontSize(readStored(fontSizeKey)))
  const [autoScroll, setAutoScroll] = useState(() => readStored(autoScrollKey) !== 'false')
  const setFontSize = useCallback(
    (size: CaptionFontSize) => {
      setSize(size)
      writeStored(fontSizeKey, size)
    },
    [fontSizeKey],
  )
  const toggleAutoScroll = useCallback(() => {
    setAutoScroll((on) => {
      writeStored(autoScrollKey, on ? 'false' : 'true')
      return !on
    })
  }, [autoScrollKey])
  return { fontSize, setFontSize, autoScroll, toggleAutoScroll }
}

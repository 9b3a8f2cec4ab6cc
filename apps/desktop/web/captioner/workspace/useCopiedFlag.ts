import { useCallback, useEffect, useRef, useState } from 'react'

export const copiedMs = 2000

/**
 * Copies a text and says so for two seconds, only once the clipboard has taken it. Each copy
 * has its own timer: the first to run out clears the mark.
 */
export function useCopiedFlag(): [boolean, (text: string) => void] {
  const [copied, setCopied] = useState(false)
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>())
  useEffect(() => {
    const pending = timers.current
    return () => {
      for (const timer of pending) clearTimeout(timer)
    }
  }, [])
  const copy = useCallback((text: string) => {
    void navigator.clipboard?.writeText(text).then(
      () => {
        setCopied(true)
        const timer = setTimeout(() => {
          timers.current.delete(timer)
          setCopied(false)
        }, copiedMs)
        timers.current.add(timer)
      },
      () => {
        // Refused: nothing changes.
      },
    )
  }, [])
  return [copied, copy]
}

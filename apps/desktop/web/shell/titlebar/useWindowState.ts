import { useEffect, useState } from 'react'
import { isWindowDecorated, isWindowMaximized, onWindowResized } from '../../core/host'
import { isWindowsDesktop } from '../../core/platform'

// One question to the host per burst of resize events.
export const maximizedRecheckDelayMs = 150

/** Whether the window needs our buttons, and whether it is maximised, as the host says. */
export function useWindowState(): { showWindowControls: boolean; isMaximized: boolean } {
  const [showWindowControls, setShowWindowControls] = useState(isWindowsDesktop)
  const [isMaximized, setIsMaximized] = useState(false)

  useEffect(() => {
    let mounted = true
    void isWindowDecorated().then((decorated) => {
      if (mounted) setShowWindowControls(!decorated)
    })
    return () => {
      mounted = false
    }
  }, [])

  useEffect(() => {
    let mounted = true
    let timer: ReturnType<typeof setTimeout> | undefined
    let unsubscribe: (() => void) | null = null
    const ask = () =>
      void isWindowMaximized().then((maximized) => {
        if (mounted) setIsMaximized(maximized)
      })
    ask()
    void onWindowResized(() => {
      clearTimeout(timer)
      timer = setTimeout(ask, maximizedRecheckDelayMs)
    }).then((stop) => {
      // Established only after unmount: end it at once.
      if (mounted) unsubscribe = stop
      else stop()
    })
    return () => {
      mounted = false
      clearTimeout(timer)
      unsubscribe?.()
    }
  }, [])

  return { showWindowControls, isMaximized }
}

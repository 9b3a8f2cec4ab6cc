import { HotkeysProvider } from '@tanstack/react-hotkeys'
import type { ReactNode } from 'react'
import { useOnboardingStore } from '../../core/stores'

/** Shortcuts that keep the default are off while the onboarding tour runs. */
export function TourAwareHotkeysProvider({ children }: { children: ReactNode }) {
  const running = useOnboardingStore((state) => state.running)
  return <HotkeysProvider defaultOptions={{ hotkey: { enabled: !running } }}>{children}</HotkeysProvider>
}

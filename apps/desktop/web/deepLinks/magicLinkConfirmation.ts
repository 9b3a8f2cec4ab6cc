import { create } from 'zustand'

interface MagicLinkConfirmationState {
  /** The answer of the question on screen, or null when none is asked. */
  resolve: ((confirmed: boolean) => void) | null
  ask: () => Promise<boolean>
  answer: (confirmed: boolean) => void
}

export const useMagicLinkConfirmation = create<MagicLinkConfirmationState>()((set, get) => ({
  resolve: null,
  ask: () => {
    // A second link while the first is asked about declines the first.
    get().resolve?.(false)
    return new Promise<boolean>((resolve) => set({ resolve }))
  },
  answer: (confirmed) => {
    const { resolve } = get()
    set({ resolve: null })
    resolve?.(confirmed)
  },
}))

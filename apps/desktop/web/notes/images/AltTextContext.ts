import { createContext, useContext } from 'react'

export interface AltTextContextValue {
  openAltTextModal: (src: string, pos: number) => void
}

export const AltTextContext = createContext<AltTextContextValue | null>(null)

export function useAltTextContext(): AltTextContextValue | null {
  return useContext(AltTextContext)
}

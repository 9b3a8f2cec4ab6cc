import { cn } from '../../ui'
import type { CaptionFontSize, CaptionPosition } from '../layout/savedLayout'

export const captionFontClasses: Readonly<Record<CaptionFontSize, string>> = {
  small: 'text-base',
  medium: 'text-xl',
  large: 'text-2xl',
  xl: 'text-3xl',
}

export interface CaptionOverlayProps {
  activeSentence: string
  fontSize: CaptionFontSize
  position: CaptionPosition
}

/** The caption line over the picture; it keeps its place while empty, so nothing jumps. */
export function CaptionOverlay({ activeSentence, fontSize, position }: CaptionOverlayProps) {
  return (
    <div
      aria-hidden="true"
      data-testid="caption-overlay"
      data-position={position}
      className={cn(
        'pointer-events-none absolute inset-x-4 z-10 flex justify-center',
        position === 'top' ? 'top-6' : 'bottom-6',
      )}
    >
      <span
        key={activeSentence}
        data-testid="caption-line"
        className={cn(
          'max-w-[90%] rounded-md bg-black/80 px-3 py-1 text-center font-semibold text-white',
          captionFontClasses[fontSize],
          activeSentence ? 'animate-in fade-in-0 duration-150' : 'opacity-0',
        )}
      >
        {activeSentence || '\u00a0'}
      </span>
    </div>
  )
}

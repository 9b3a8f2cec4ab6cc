import { FileTextIcon } from 'lucide-react'
import { cn, focusRingClass } from '../../ui'

// Fixed texts, the same in every language.
const choices = [
  { label: 'PDF', pick: 'pdf' },
  { label: 'Word (.docx)', pick: 'docx' },
] as const

export interface CaptionDownloadOptionsProps {
  onPdf: () => void
  onDocx: () => void
}

/** The two transcript downloads of a caption page's download menus. */
export function CaptionDownloadOptions({ onPdf, onDocx }: CaptionDownloadOptionsProps) {
  return (
    <div className="flex flex-col gap-0.5">
      {choices.map((choice) => (
        <button
          key={choice.pick}
          type="button"
          onClick={choice.pick === 'pdf' ? onPdf : onDocx}
          className={cn(
            'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-muted',
            focusRingClass,
          )}
        >
          <FileTextIcon aria-hidden="true" className="size-4" />
          {choice.label}
        </button>
      ))}
    </div>
  )
}

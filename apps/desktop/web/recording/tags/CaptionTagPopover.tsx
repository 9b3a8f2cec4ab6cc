import { TagsIcon } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, Popover, PopoverContent, PopoverTrigger, ToolbarIconButton } from '../../ui'
import { captionerTags } from '../../captions'

export interface CaptionTagPopoverProps {
  onInsertTag: (label: string) => void
}

/** The captions header's tag button: every tag with the key that inserts it. */
export function CaptionTagPopover({ onInsertTag }: CaptionTagPopoverProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <ToolbarIconButton label={t('recording.insertCaptionerTag')} tooltipDelayMs={400} className="size-7">
          <TagsIcon aria-hidden="true" />
        </ToolbarIconButton>
      </PopoverTrigger>
      <PopoverContent side="bottom" align="end" className="w-56 gap-1 p-1">
        <p className="px-2 py-1 text-xs font-medium text-muted-foreground">{t('recording.captionerTagsHeading')}</p>
        <ul className="flex flex-col">
          {captionerTags.map((tag) => (
            <li key={tag.key}>
              <button
                type="button"
                onClick={() => {
                  onInsertTag(tag.label)
                  setOpen(false)
                }}
                className={cn(
                  'flex w-full items-center justify-between rounded-md px-2 py-1.5 text-left hover:bg-muted',
                  focusRingClass,
                )}
              >
                <span className="font-mono text-xs">{tag.label}</span>
                <kbd className="text-[0.7rem] text-muted-foreground">{tag.hotkey}</kbd>
              </button>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  )
}

import { TagsIcon } from 'lucide-react'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass, Popover, PopoverContent, PopoverTrigger, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { captionerTags } from './captionerTags'

export interface CaptionTagPopoverProps {
  onInsertTag: (label: string) => void
}

/** The captions header's tag button: every tag with the key that inserts it. */
export function CaptionTagPopover({ onInsertTag }: CaptionTagPopoverProps) {
  const { t } = useTranslation()
  const [open, setOpen] = useState(false)
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <Tooltip delayDuration={400}>
        <TooltipTrigger asChild>
          <PopoverTrigger asChild>
            <button
              type="button"
              aria-label={t('recording.insertCaptionerTag')}
              className={cn('inline-flex size-7 items-center justify-center rounded-md hover:bg-muted [&_svg]:size-4', focusRingClass)}
            >
              <TagsIcon aria-hidden="true" />
            </button>
          </PopoverTrigger>
        </TooltipTrigger>
        <TooltipContent side="bottom" sideOffset={4}>
          {t('recording.insertCaptionerTag')}
        </TooltipContent>
      </Tooltip>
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
                className={cn('flex w-full items-center justify-between rounded-md px-2 py-1.5 text-left hover:bg-muted', focusRingClass)}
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

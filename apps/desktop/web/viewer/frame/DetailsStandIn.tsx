// STAND-IN until the session details popover lands: the dates, the speaker count and the way
// to the supplementary files, which is real.
import { InfoIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Popover, PopoverContent, PopoverTrigger } from '../../ui'

export function SessionDetailsPopover(props: {
  createdAt: string | null
  speakerCount: number | null
  onOpenSupplementary?: () => void
}) {
  const { t } = useTranslation()
  return (
    <Popover>
      <PopoverTrigger className="inline-flex size-8 items-center justify-center rounded-md hover:bg-accent" aria-label="Session details" data-standin="details">
        <InfoIcon className="size-4" aria-hidden="true" />
      </PopoverTrigger>
      <PopoverContent className="flex w-64 flex-col gap-2 text-sm">
        {props.createdAt && <p>{new Date(props.createdAt).toLocaleString()}</p>}
        {props.speakerCount !== null && <p>{props.speakerCount}</p>}
        {props.onOpenSupplementary && (
          <button type="button" className="text-left underline" onClick={props.onOpenSupplementary}>
            {t('supplementary.title')}
          </button>
        )}
      </PopoverContent>
    </Popover>
  )
}

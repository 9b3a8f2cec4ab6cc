import { useTranslation } from 'react-i18next'
import { CheckIcon } from 'lucide-react'
import { cn } from '../../ui'
import type { AltTextImage } from './altTextImages'
import { isAllowedImageSource } from './imageSources'

export interface AltTextThumbnailProps {
  image: AltTextImage
  index: number
  isSelected: boolean
  onSelect: (index: number) => void
}

export function AltTextThumbnail({ image, index, isSelected, onSelect }: AltTextThumbnailProps) {
  const { t } = useTranslation()
  const described = image.alt.trim() !== ''
  return (
    <button
      type="button"
      aria-pressed={isSelected}
      onClick={() => onSelect(index)}
      className={cn(
        'flex w-full flex-col gap-1 rounded-md border-2 p-1 text-left',
        isSelected ? 'border-primary' : 'border-transparent hover:border-primary/30',
      )}
    >
      <span className="relative block aspect-video w-full overflow-hidden rounded bg-surface-dark">
        <img
          src={isAllowedImageSource(image.src) ? image.src : undefined}
          alt=""
          className="size-full object-contain"
        />
        <span className="absolute top-1 left-1 rounded bg-black/60 px-1.5 text-xs text-white">{index + 1}</span>
      </span>
      {described ? (
        <span className="flex items-center gap-1 text-xs text-status-success-foreground">
          <CheckIcon className="size-3" aria-hidden="true" />
          {t('editor.altText.altTextAdded')}
        </span>
      ) : (
        <span className="text-xs text-muted-foreground">{t('editor.altText.empty')}</span>
      )}
    </button>
  )
}

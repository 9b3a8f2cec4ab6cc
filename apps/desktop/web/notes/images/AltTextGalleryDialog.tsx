import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { ChevronLeftIcon, ChevronRightIcon, InfoIcon } from 'lucide-react'
import {
  Button,
  Dialog,
  DialogContent,
  DialogTitle,
  Label,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from '../../ui'
import { AltTextThumbnail } from './AltTextThumbnail'
import { maxAltTextLength, type AltTextImage } from './altTextImages'
import { isAllowedImageSource } from './imageSources'

export interface AltTextGalleryDialogProps {
  open: boolean
  images: AltTextImage[]
  initialIndex: number
  onClose: () => void
  onSave: (images: AltTextImage[]) => void
}

/** Every image of the note beside the description of the selected one; nothing is written before Save. */
export function AltTextGalleryDialog({ open, images, initialIndex, onClose, onSave }: AltTextGalleryDialogProps) {
  const { t } = useTranslation()
  const [working, setWorking] = useState<AltTextImage[]>(() => images.map((image) => ({ ...image })))
  const [selected, setSelected] = useState(() => Math.max(0, Math.min(initialIndex, images.length - 1)))
  const field = useRef<HTMLTextAreaElement>(null)
  const current = working[selected]
  const changed = working.some((image, index) => image.alt !== images[index]?.alt)

  useEffect(() => {
    if (open) field.current?.focus()
  }, [open, selected])

  const select = (index: number) => setSelected(Math.max(0, Math.min(index, working.length - 1)))
  const stepWithArrows = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target instanceof HTMLTextAreaElement) return
    if (event.key === 'ArrowLeft' || event.key === 'ArrowUp') select(selected - 1)
    else if (event.key === 'ArrowRight' || event.key === 'ArrowDown') select(selected + 1)
    else return
    event.preventDefault()
  }
  const describe = (text: string) =>
    setWorking((list) =>
      list.map((image, index) => (index === selected ? { ...image, alt: text.slice(0, maxAltTextLength) } : image)),
    )

  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent
        unstyled
        aria-describedby={undefined}
        onOpenAutoFocus={(event) => {
          event.preventDefault()
          field.current?.focus()
        }}
        className="flex h-[85vh] min-h-[min(66rem,85vh)] w-full max-w-[min(57rem,calc(100vw-2rem))] sm:max-w-[min(57rem,calc(100vw-2rem))] gap-4 rounded-xl bg-card p-4 ring-1 ring-foreground/10"
      >
        <DialogTitle className="sr-only">{t('editor.altText.modalTitle')}</DialogTitle>
        <div
          role="group"
          tabIndex={0}
          aria-label={t('editor.altText.imageList')}
          onKeyDown={stepWithArrows}
          className="flex w-[180px] shrink-0 flex-col gap-2 overflow-y-auto"
        >
          {working.map((image, index) => (
            <AltTextThumbnail
              key={`${image.pos}-${index}`}
              image={image}
              index={index}
              isSelected={index === selected}
              onSelect={select}
            />
          ))}
        </div>
        {current && (
          <div className="flex min-w-0 flex-1 flex-col gap-4">
            {working.length > 1 && (
              <div className="flex items-center justify-between">
                <Button
                  variant="ghost"
                  size="icon-sm"
                  aria-label={t('editor.altText.previousImage')}
                  disabled={selected === 0}
                  onClick={() => select(selected - 1)}
                >
                  <ChevronLeftIcon aria-hidden="true" />
                </Button>
                <span
                  aria-live="polite"
                  aria-label={t('editor.altText.imageCounter', { current: selected + 1, total: working.length })}
                >
                  {selected + 1} / {working.length}
                </span>
                <Button
                  variant="ghost"
                  size="icon-sm"
                  aria-label={t('editor.altText.nextImage')}
                  disabled={selected === working.length - 1}
                  onClick={() => select(selected + 1)}
                >
                  <ChevronRightIcon aria-hidden="true" />
                </Button>
              </div>
            )}
            <div className="flex h-[200px] min-h-[120px] items-center justify-center">
              <img
                src={isAllowedImageSource(current.src) ? current.src : undefined}
                alt={current.alt || t('editor.altText.imagePreviewAlt', { number: selected + 1 })}
                className="max-h-[200px] max-w-full object-contain"
              />
            </div>
            <div className="flex items-center gap-2">
              <Label htmlFor="alt-text-textarea">{t('editor.altText.label')}</Label>
              <TooltipProvider delayDuration={200}>
                <Tooltip>
                  <TooltipTrigger asChild>
                    <button type="button" aria-label={t('editor.altText.infoLabel')}>
                      <InfoIcon className="size-4" aria-hidden="true" />
                    </button>
                  </TooltipTrigger>
                  <TooltipContent side="top" className="max-w-xs">
                    {t('editor.altText.tooltip')}
                  </TooltipContent>
                </Tooltip>
              </TooltipProvider>
            </div>
            <textarea
              id="alt-text-textarea"
              ref={field}
              rows={4}
              maxLength={maxAltTextLength}
              placeholder={t('editor.altText.placeholder')}
              value={current.alt}
              onChange={(event) => describe(event.target.value)}
              className="w-full rounded-md border border-input bg-white p-3 text-sm text-black"
            />
            <span aria-live="polite" className="text-xs text-muted-foreground">
              {t('common.charactersUsed', { count: current.alt.length, max: maxAltTextLength })}
            </span>
            <div className="mt-auto flex justify-end gap-3">
              <Button variant="outline" onClick={onClose}>
                {t('common.cancel')}
              </Button>
              <Button disabled={!changed} onClick={() => onSave(working)}>
                {t('common.save')}
              </Button>
            </div>
          </div>
        )}
      </DialogContent>
    </Dialog>
  )
}

import { Maximize2Icon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { cn, focusRingClass } from '../../ui'
import type { CaptionFontSize } from '../chat/useCaptionDisplayPrefs'
import { AutoScrollButton, FontSizeButtons, Tipped } from '../controls/captionControls'
import {
  captionFontColors,
  captionFontFamilies,
  type CaptionFontColorId,
  type CaptionFontFamilyId,
} from './guestDisplay'

export interface CaptionDisplaySettingsProps {
  fontSize: CaptionFontSize
  setFontSize: (size: CaptionFontSize) => void
  autoScroll: boolean
  toggleAutoScroll: () => void
  fontFamilyId: CaptionFontFamilyId
  setFontFamilyId: (id: CaptionFontFamilyId) => void
  fontBold: boolean
  toggleFontBold: () => void
  fontColorId: CaptionFontColorId
  setFontColorId: (id: CaptionFontColorId) => void
  onEnterPresentationMode: () => void
}

// The default colour's swatch shows a letter in the page's own colour.
const defaultSwatchLetter = 'A'

const rowButton = cn(
  'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-sm hover:bg-muted aria-pressed:bg-primary/10 [&_svg]:size-4',
  focusRingClass,
)

/** The guest's caption settings: size, scrolling, font, weight, colour and presentation mode. */
export function CaptionDisplaySettings(props: CaptionDisplaySettingsProps) {
  const { t } = useTranslation()
  const heading = 'text-xs font-medium text-muted-foreground'
  return (
    <div className="flex flex-col gap-2">
      <p className={heading}>{t('guestCaption.textSize')}</p>
      <FontSizeButtons fontSize={props.fontSize} setFontSize={props.setFontSize} />
      <AutoScrollButton autoScroll={props.autoScroll} toggleAutoScroll={props.toggleAutoScroll} />
      <hr className="border-border" />
      <p className={heading}>{t('guestCaption.font')}</p>
      {captionFontFamilies.map((family) => (
        <button
          key={family.id}
          type="button"
          aria-pressed={props.fontFamilyId === family.id}
          onClick={() => props.setFontFamilyId(family.id)}
          className={rowButton}
          style={family.value ? { fontFamily: family.value } : undefined}
        >
          {family.label}
        </button>
      ))}
      <button type="button" aria-pressed={props.fontBold} onClick={props.toggleFontBold} className={rowButton}>
        <span className="flex-1 text-left font-bold">{t('guestCaption.boldText')}</span>
        <span className="text-xs text-muted-foreground">
          {props.fontBold ? t('captioner.autoScrollOn') : t('captioner.autoScrollOff')}
        </span>
      </button>
      <hr className="border-border" />
      <p className={heading}>{t('guestCaption.textColour')}</p>
      <div className="flex flex-wrap gap-2">
        {captionFontColors.map((colour) => {
          const chosen = props.fontColorId === colour.id
          return (
            <Tipped key={colour.id} tip={colour.label} offset={4}>
              <button
                type="button"
                aria-label={colour.label}
                aria-pressed={chosen}
                onClick={() => props.setFontColorId(colour.id)}
                className={cn(
                  'flex size-7 items-center justify-center rounded-full border border-border text-xs font-bold',
                  chosen && 'scale-110 border-2 border-primary',
                  focusRingClass,
                )}
                style={colour.value ? { backgroundColor: colour.value } : undefined}
              >
                {colour.value ? null : defaultSwatchLetter}
              </button>
            </Tipped>
          )
        })}
      </div>
      <hr className="border-border" />
      <button type="button" onClick={props.onEnterPresentationMode} className={rowButton}>
        <Maximize2Icon aria-hidden="true" />
        {t('captioner.presentationModeLabel')}
      </button>
    </div>
  )
}

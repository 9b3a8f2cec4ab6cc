import {
  CaptionsIcon,
  GlobeIcon,
  LoaderCircleIcon,
  PauseIcon,
  PlayIcon,
  SquareIcon,
  TagsIcon,
  UsersIcon,
} from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { captionerTagGroups, captionLanguages } from '../../captions'
import {
  Button,
  cn,
  focusRingClass,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from '../../ui'
import { Tipped } from '../controls/captionControls'
import type { CaptionState } from '../page/useCaptionerSession'
import { formatElapsedClock } from './elapsedClock'

// Inside the picker only: the empty code (automatic detection) as a value a select can hold.
const autoValue = '__auto__'

export interface CaptionerControlBarProps {
  captionState: CaptionState
  liveCaptionConnecting: boolean
  /** False once the recording stopped for good: only End session is left. */
  canResume?: boolean
  elapsedSec: number
  languageCode: string
  onLanguageChange: (code: string) => void
  onStart: () => void
  onPause: () => void
  onResume: () => void
  onEnd: () => void
  insertCaptionerTag: (tag: string) => void
  guestCount: number
  isSessionExpired: boolean
  hasExistingContent: boolean
}

function Spinning() {
  return <LoaderCircleIcon aria-hidden="true" className="animate-spin" />
}

/** The bar under the transcript: what can be done in this caption state, and who is watching. */
export function CaptionerControlBar(props: CaptionerControlBarProps) {
  const { t } = useTranslation()
  const { captionState, liveCaptionConnecting } = props
  const clock = (
    <span className="min-w-12 font-mono tabular-nums" data-elapsed-clock="">
      {formatElapsedClock(props.elapsedSec)}
    </span>
  )
  const endButton = (
    <Tipped side="top" tip={t('captioner.endSessionTooltip')}>
      <Button variant="destructive" onClick={props.onEnd}>
        <SquareIcon aria-hidden="true" />
        {t('captioner.endSession')}
      </Button>
    </Tipped>
  )
  const startBlocked = props.isSessionExpired && props.hasExistingContent
  const resumable = props.canResume ?? true

  return (
    <div
      className="flex items-center gap-3 border-t border-border px-6 py-3"
      data-caption-state={captionState}
      role="toolbar"
      aria-label={t('captioner.controlsLabel')}
    >
      {captionState === 'idle' && (
        <>
          <Select
            value={props.languageCode === '' ? autoValue : props.languageCode}
            onValueChange={(value) => props.onLanguageChange(value === autoValue ? '' : value)}
          >
            <SelectTrigger size="sm" className="w-44" aria-label={t('captioner.speechLanguageLabel')}>
              <GlobeIcon aria-hidden="true" />
              <SelectValue />
            </SelectTrigger>
            <SelectContent position="popper">
              {captionLanguages.map((language) => (
                <SelectItem key={language.code || autoValue} value={language.code || autoValue}>
                  {language.label}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          <Tipped side="top" tip={startBlocked ? t('captioner.startDisabledExpired') : t('captioner.startTooltip')}>
            {/* A disabled button takes no pointer, so its tooltip sits on a wrapper. */}
            <span tabIndex={startBlocked ? 0 : -1}>
              <Button
                onClick={props.onStart}
                disabled={liveCaptionConnecting || startBlocked}
                aria-disabled={startBlocked || undefined}
              >
                {liveCaptionConnecting ? <Spinning /> : <CaptionsIcon aria-hidden="true" />}
                {liveCaptionConnecting ? t('captioner.connecting') : t('captioner.startCaptioning')}
              </Button>
            </span>
          </Tipped>
        </>
      )}
      {captionState === 'running' && (
        <>
          {clock}
          <Tipped side="top" tip={t('captioner.pauseTooltip')}>
            <Button variant="outline" onClick={props.onPause}>
              <PauseIcon aria-hidden="true" />
              {t('captioner.pause')}
            </Button>
          </Tipped>
          {endButton}
          <Popover>
            <Tipped side="top" tip={t('captioner.insertTagLabel')}>
              <PopoverTrigger asChild>
                <button
                  type="button"
                  aria-label={t('captioner.insertTagAriaLabel')}
                  className={cn(
                    'inline-flex size-9 items-center justify-center rounded-md border border-border hover:bg-muted [&_svg]:size-4',
                    focusRingClass,
                  )}
                >
                  <TagsIcon aria-hidden="true" />
                </button>
              </PopoverTrigger>
            </Tipped>
            <PopoverContent side="top" align="start" className="w-56 gap-1 p-1">
              {captionerTagGroups.map(([group, tags]) => (
                <div key={group} className="flex flex-col">
                  <p className="px-2 py-1 text-[0.7rem] font-medium text-muted-foreground uppercase">{group}</p>
                  {tags.map((tag) => (
                    <button
                      key={tag.key}
                      type="button"
                      onClick={() => props.insertCaptionerTag(tag.label)}
                      className={cn(
                        'flex w-full items-center justify-between rounded-md px-2 py-1.5 text-left hover:bg-muted',
                        focusRingClass,
                      )}
                    >
                      <span className="font-mono text-xs">{tag.label}</span>
                      <kbd className="text-[0.7rem] text-muted-foreground">{tag.hotkey}</kbd>
                    </button>
                  ))}
                </div>
              ))}
            </PopoverContent>
          </Popover>
        </>
      )}
      {captionState === 'paused' && (
        <>
          {clock}
          <Tipped side="top" tip={resumable ? t('captioner.resumeTooltip') : t('captioner.resumeUnavailable')}>
            <span tabIndex={resumable ? -1 : 0}>
              <Button onClick={props.onResume} disabled={liveCaptionConnecting || !resumable}>
                {liveCaptionConnecting ? <Spinning /> : <PlayIcon aria-hidden="true" />}
                {liveCaptionConnecting ? t('captioner.connecting') : t('captioner.resume')}
              </Button>
            </span>
          </Tipped>
          {endButton}
          <span className="text-xs text-muted-foreground italic">{t('captioner.sessionPausedNote')}</span>
        </>
      )}
      {props.guestCount > 0 && (
        <span className="ml-auto flex items-center gap-1.5 text-sm text-muted-foreground" data-guest-count="">
          <UsersIcon aria-hidden="true" className="size-4" />
          {t('captioner.guestsViewing', { count: props.guestCount })}
        </span>
      )}
    </div>
  )
}

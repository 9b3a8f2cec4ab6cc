import { MailIcon, MessageCircleIcon, PhoneIcon, RotateCcwIcon, type LucideIcon } from 'lucide-react'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Button, ExternalLink, Tooltip, TooltipContent, TooltipTrigger } from '../../ui'
import { socialIconPaths, supportContacts, telephoneHref, type SupportContacts } from './supportContacts'

export interface SupportTabProps {
  onReplayTour?: () => void
  contacts?: SupportContacts
}

function ContactRow({ icon: Icon, label, children }: { icon: LucideIcon; label: string; children: ReactNode }) {
  return (
    <div className="flex items-start gap-3">
      <span className="flex size-9 shrink-0 items-center justify-center rounded-md border border-border">
        <Icon aria-hidden="true" className="size-4" />
      </span>
      <div className="flex flex-col text-sm">
        <span className="font-medium">{label}</span>
        {children}
      </div>
    </div>
  )
}

// Mail and telephone links leave the app for the system's own handler (a new-window target does so in the host).
const handOff = { target: '_blank', rel: 'noopener noreferrer' } as const
const linkClass = 'text-link underline-offset-2 hover:underline'

/** How to reach support, and the product tour to watch again. */
export function SupportTab({ onReplayTour, contacts = supportContacts }: SupportTabProps) {
  const { t } = useTranslation()
  return (
    <div className="flex flex-col gap-6">
      <h3 className="text-lg font-semibold">{t('settings.contactUs')}</h3>
      <div className="flex flex-col gap-4">
        <ContactRow icon={MailIcon} label={t('settings.emailLabel')}>
          <a href={`mailto:${contacts.supportEmail}`} className={linkClass} {...handOff}>
            {contacts.supportEmail}
          </a>
        </ContactRow>
        <ContactRow icon={MessageCircleIcon} label={t('settings.liveChatLabel')}>
          <span className="text-muted-foreground">{t('settings.liveChatHours')}</span>
          <ExternalLink href={contacts.contactPageUrl} className={linkClass}>
            {t('settings.liveChatLink')}
          </ExternalLink>
        </ContactRow>
        <ContactRow icon={PhoneIcon} label={t('settings.phoneLabel')}>
          <span className="text-muted-foreground">{t('settings.liveChatHours')}</span>
          <a href={telephoneHref(contacts.supportPhone)} className={linkClass} {...handOff}>
            {contacts.supportPhone}
          </a>
        </ContactRow>
      </div>
      <p className="text-sm text-muted-foreground">{t('settings.companyAddress')}</p>
      <div className="flex gap-2">
        {contacts.socialProfileLinks.map((link) => (
          <Tooltip key={link.name} delayDuration={300}>
            <TooltipTrigger asChild>
              <ExternalLink
                href={link.href}
                aria-label={link.name}
                className="flex size-9 items-center justify-center rounded-full border border-border hover:bg-accent"
              >
                <svg viewBox="0 0 24 24" aria-hidden="true" className="size-4" fill="currentColor" fillRule="evenodd">
                  <path d={socialIconPaths[link.name]} />
                </svg>
              </ExternalLink>
            </TooltipTrigger>
            <TooltipContent>{link.name}</TooltipContent>
          </Tooltip>
        ))}
      </div>
      {onReplayTour && (
        <div className="flex items-start gap-3 border-t border-border pt-6">
          <RotateCcwIcon aria-hidden="true" className="mt-0.5 size-5 shrink-0 text-muted-foreground" />
          <div className="flex flex-1 flex-col gap-2">
            <span className="font-medium">{t('settings.onboardingTour')}</span>
            <span className="text-sm text-muted-foreground">{t('settings.onboardingTourDescription')}</span>
            <Button variant="outline" className="w-fit" onClick={onReplayTour}>
              {t('settings.replayTour')}
            </Button>
          </div>
        </div>
      )}
    </div>
  )
}

import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { AppLogo } from '../../ui'
import { UnsentRecordingsNotice } from './UnsentRecordingsNotice'

export function AuthPageLayout({ children, backSlot }: { children: ReactNode; backSlot?: ReactNode }) {
  const { t } = useTranslation()
  return (
    <div className="bg-background relative min-h-screen flex flex-col">
      <header className="absolute top-0 left-0 p-6 text-muted-foreground hover:text-foreground">
        {backSlot ?? <AppLogo className="h-12 w-auto" role="img" aria-hidden={false} aria-label={t('nav.brandName')} />}
      </header>
      <div className="flex flex-1 items-center justify-center px-4 py-12">
        <div className="bg-card text-card-foreground w-full max-w-md rounded-2xl p-10 shadow-lg">
          <UnsentRecordingsNotice />
          {children}
        </div>
      </div>
    </div>
  )
}

import { useTranslation } from 'react-i18next'

// Stands in for a page whose subsystem has not been built yet. The frame around it names
// the window after the page.
export function PlaceholderPage({ name, title }: { name: string; title: string }) {
  const { t } = useTranslation()
  return (
    <section data-placeholder-page={name} className="p-8">
      <h1 className="font-heading text-2xl font-medium text-foreground">{title}</h1>
      <p className="mt-2 text-sm text-muted-foreground">{t('common.pageNotBuilt')}</p>
    </section>
  )
}
